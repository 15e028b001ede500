#include "KadroApp/Automation/ProToolsWindows.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/MenuPath.h"
#include "KadroApp/Automation/ProToolsMenus.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {

namespace {

std::string acceptedFlag(bool accepted) {
    return accepted ? "true" : "false";
}

} // namespace

asio::awaitable<std::optional<AXNode>> ProToolsWindows::waitForWindow(std::string title, AXNode application,
                                                                      ConditionWait wait) {
    std::optional<AXNode> found;
    ConditionWait::Condition appeared = [&]() -> asio::awaitable<bool> {
        found = AXQuery::window(application, title);
        co_return found.has_value();
    };
    auto waiting = wait.until(std::move(appeared));
    const bool seen = co_await std::move(waiting);
    co_return seen ? found : std::nullopt;
}

asio::awaitable<bool> ProToolsWindows::waitUntilClosed(std::string title, AXNode application,
                                                       ConditionWait wait) {
    ConditionWait::Condition gone = [&]() -> asio::awaitable<bool> {
        co_return !AXQuery::window(application, title).has_value();
    };
    auto waiting = wait.until(std::move(gone));
    co_return co_await std::move(waiting);
}

asio::awaitable<bool> ProToolsWindows::closeWindow(std::string title, AXNode application,
                                                   ConditionWait wait) {
    const auto window = AXQuery::window(application, title);
    if (!window) co_return false;
    const auto button = AXQuery::closeButton(*window);
    if (!button) {
        Log::automation().error("ProToolsWindows: window '" + title + "' has no close button");
        throw ProToolsUIAutomationError::elementNotFound("close button of window '" + title + "'");
    }
    const bool accepted = button->press();
    auto waiting = waitUntilClosed(title, application, wait);
    const bool closed = co_await std::move(waiting);
    if (closed) {
        Log::automation().info("ProToolsWindows: closed window '" + title +
                               "' (accepted=" + acceptedFlag(accepted) + ")");
        co_return true;
    }
    Log::automation().error("ProToolsWindows: pressed the close button of '" + title +
                            "' (accepted=" + acceptedFlag(accepted) + ") but it is still open after " +
                            AutomationText::duration(wait.timeout));
    throw ProToolsUIAutomationError::notVerified("close window '" + title + "'");
}

asio::awaitable<ProToolsVideoWindowClosure> ProToolsWindows::closeVideoWindow(AXNode application,
                                                                              ConditionWait wait) {
    if (ProToolsMenus::isChecked(MenuPath::videoWindow, application) == true) {
        auto unticking = ProToolsMenus::setChecked(false, MenuPath::videoWindow, application, wait);
        co_await std::move(unticking);
        co_return ProToolsVideoWindowClosure::closedFromMenu;
    }
    auto closing = closeWindow("Video", application, wait);
    const bool closed = co_await std::move(closing);
    co_return closed ? ProToolsVideoWindowClosure::closedWithButton : ProToolsVideoWindowClosure::notOpen;
}

asio::awaitable<void> ProToolsWindows::pressButton(std::vector<std::string> labels, AXNode window,
                                                   AXNode application, ConditionWait wait) {
    const std::string windowName = window.title().value_or("untitled window");
    const auto button = AXQuery::button(window, labels, 3);
    if (!button) {
        Log::automation().error("ProToolsWindows: no button " + AutomationText::list(labels) + " in '" +
                                windowName + "'");
        throw ProToolsUIAutomationError::elementNotFound("button " + AutomationText::joined(labels, "/") +
                                                         " of '" + windowName + "'");
    }
    const std::string buttonName = button->title().value_or("?");
    const bool accepted = button->press();
    ConditionWait::Condition gone = [&]() -> asio::awaitable<bool> {
        const auto windows = application.windows();
        co_return std::find(windows.begin(), windows.end(), window) == windows.end();
    };
    auto waiting = wait.until(std::move(gone));
    const bool closed = co_await std::move(waiting);
    const std::string pressed = "ProToolsWindows: pressed '" + buttonName + "' in '" + windowName +
                                "' (accepted=" + acceptedFlag(accepted) + ")";
    if (closed) {
        Log::automation().info(pressed);
        co_return;
    }
    Log::automation().error(pressed + " but the window is still open after " +
                            AutomationText::duration(wait.timeout));
    throw ProToolsUIAutomationError::notVerified("press '" + buttonName + "' in '" + windowName + "'");
}

} // namespace kadro
