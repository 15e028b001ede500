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

// Whether the item is there and reads `checked`.
asio::awaitable<bool> readsChecked(bool checked, MenuPath path, AXNode application) {
    auto reading = ProToolsMenus::isChecked(path, application);
    const auto now = co_await std::move(reading);
    co_return now == checked;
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
    auto reading = isChecked(path, application);
    const auto current = co_await std::move(reading);
    if (!current) {
        Log::automation().error("ProToolsMenus: '" + path.text() + "' not found");
        throw ProToolsUIAutomationError::menuItemNotFound(path.text());
    }
    if (*current == checked) co_return false;
    auto pressing = press(path, application);
    const bool accepted = co_await std::move(pressing);
    ConditionWait::Condition readsWanted = [&path, &application, checked] {
        return readsChecked(checked, path, application);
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
