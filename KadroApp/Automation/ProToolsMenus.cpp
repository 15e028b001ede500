#include "KadroApp/Automation/ProToolsMenus.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

std::string acceptedText(bool accepted) {
    return accepted ? "true" : "false";
}
std::string stateText(bool checked) {
    return checked ? "ticked" : "unticked";
}

// The item's state, or none when it is no longer in the tree.
asio::awaitable<std::optional<bool>> stateOf(const AXNode& item) {
    const auto mark = co_await item.menuItemMarkChar();
    if (mark) co_return true;
    const auto role = co_await item.role();
    if (!role) co_return std::nullopt;
    co_return false;
}

// Whether the item is there and reads `checked`: the item found before the press while it stays in the
// tree (a mark, then its role when it has none), else the item the path leads to now.
asio::awaitable<bool> readsChecked(bool checked, const AXNode& item, MenuPath path, AXNode application) {
    auto held = co_await stateOf(item);
    if (!held) {
        auto reading = ProToolsMenus::isChecked(path, application);
        held = co_await std::move(reading);
    }
    co_return held == checked;
}

} // namespace

asio::awaitable<MenuPath> ProToolsMenus::pressFirst(std::vector<MenuPath> paths, AXNode application) {
    std::vector<std::string> texts;
    for (const auto& path : paths) {
        texts.push_back(path.text());
        auto finding = AXQuery::menuItem(path, application);
        const auto item = co_await std::move(finding);
        if (!item) continue;
        const bool accepted = co_await item->press();
        Log::automation().info("ProToolsMenus: pressed '" + path.text() +
                               "' (accepted=" + acceptedText(accepted) + ")");
        co_return path;
    }
    Log::automation().error("ProToolsMenus: none of " + AutomationText::list(texts) + " found");
    throw ProToolsUIAutomationError::menuItemNotFound(AutomationText::joined(texts, " / "));
}

asio::awaitable<bool> ProToolsMenus::press(MenuPath path, AXNode application) {
    auto finding = AXQuery::menuItem(path, application);
    const auto item = co_await std::move(finding);
    if (!item) throw ProToolsUIAutomationError::menuItemNotFound(path.text());
    co_return co_await item->press();
}

asio::awaitable<std::optional<bool>> ProToolsMenus::isChecked(MenuPath path, AXNode application) {
    auto finding = AXQuery::menuItem(path, application);
    const auto item = co_await std::move(finding);
    if (!item) co_return std::nullopt;
    const auto mark = co_await item->menuItemMarkChar();
    co_return mark.has_value();
}

asio::awaitable<bool> ProToolsMenus::setChecked(bool checked, MenuPath path, AXNode application,
                                                ConditionWait wait) {
    // One lookup: the item found is read, pressed and read back.
    auto finding = AXQuery::menuItem(path, application);
    const auto item = co_await std::move(finding);
    if (!item) {
        Log::automation().error("ProToolsMenus: '" + path.text() + "' not found");
        throw ProToolsUIAutomationError::menuItemNotFound(path.text());
    }
    const bool current = (co_await item->menuItemMarkChar()).has_value();
    if (current == checked) co_return false;
    const bool accepted = co_await item->press();
    ConditionWait::Condition readsWanted = [&item, &path, &application, checked] {
        return readsChecked(checked, *item, path, application);
    };
    auto readBack = wait.until(std::move(readsWanted));
    const bool confirmed = co_await std::move(readBack);
    if (confirmed) {
        Log::automation().info("ProToolsMenus: '" + path.text() + "' is now " + stateText(checked) +
                               " (accepted=" + acceptedText(accepted) + ")");
        co_return true;
    }
    // A read-back cut short by the caller's cancellation proves nothing about the item: an abort.
    co_await endIfCancelled();
    Log::automation().error("ProToolsMenus: pressed '" + path.text() +
                            "' (accepted=" + acceptedText(accepted) + ") but it still reads " +
                            stateText(!checked) + " after " + AutomationText::duration(wait.timeout));
    throw ProToolsUIAutomationError::notVerified((checked ? "tick " : "untick ") + path.text());
}

} // namespace kadro
