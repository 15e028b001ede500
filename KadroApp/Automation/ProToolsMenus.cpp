#include "KadroApp/Automation/ProToolsMenus.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

std::string acceptedText(bool accepted) {
    return accepted ? "true" : "false";
}
std::string stateText(bool checked) {
    return checked ? "ticked" : "unticked";
}

} // namespace

MenuPath ProToolsMenus::pressFirst(const std::vector<MenuPath>& paths, const AXNode& application) {
    std::vector<std::string> texts;
    for (const auto& path : paths) {
        texts.push_back(path.text());
        if (auto item = AXQuery::menuItem(path, application)) {
            const bool accepted = item->press();
            Log::automation().info("ProToolsMenus: pressed '" + path.text() +
                                   "' (accepted=" + acceptedText(accepted) + ")");
            return path;
        }
    }
    Log::automation().error("ProToolsMenus: none of " + AutomationText::list(texts) + " found");
    throw ProToolsUIAutomationError::menuItemNotFound(AutomationText::joined(texts, " / "));
}

bool ProToolsMenus::press(const MenuPath& path, const AXNode& application) {
    auto item = AXQuery::menuItem(path, application);
    if (!item) throw ProToolsUIAutomationError::menuItemNotFound(path.text());
    return item->press();
}

std::optional<bool> ProToolsMenus::isChecked(const MenuPath& path, const AXNode& application) {
    auto item = AXQuery::menuItem(path, application);
    if (!item) return std::nullopt;
    return item->menuItemMarkChar().has_value();
}

asio::awaitable<bool> ProToolsMenus::setChecked(bool checked, MenuPath path, AXNode application,
                                                ConditionWait wait) {
    const auto current = isChecked(path, application);
    if (!current) {
        Log::automation().error("ProToolsMenus: '" + path.text() + "' not found");
        throw ProToolsUIAutomationError::menuItemNotFound(path.text());
    }
    if (*current == checked) co_return false;
    const bool accepted = press(path, application);
    ConditionWait::Condition readsWanted = [&]() -> asio::awaitable<bool> {
        co_return isChecked(path, application) == checked;
    };
    auto readBack = wait.until(std::move(readsWanted));
    const bool confirmed = co_await std::move(readBack);
    if (confirmed) {
        Log::automation().info("ProToolsMenus: '" + path.text() + "' is now " + stateText(checked) +
                               " (accepted=" + acceptedText(accepted) + ")");
        co_return true;
    }
    Log::automation().error("ProToolsMenus: pressed '" + path.text() +
                            "' (accepted=" + acceptedText(accepted) + ") but it still reads " +
                            stateText(!checked) + " after " + AutomationText::duration(wait.timeout));
    throw ProToolsUIAutomationError::notVerified((checked ? "tick " : "untick ") + path.text());
}

} // namespace kadro
