/*
 * Finds, waits for and closes the application's windows, and presses buttons that should close
 * one. Each action is judged by whether the window disappears, while the reply to the press is
 * only logged. Waits run small probes that ask the application again on every try, and they answer
 * false both on timeout and when cut short. The closing methods therefore check for cancellation
 * before they report a window as still open. Windows are looked up by title, except after a button
 * press, where that very window is followed.
 */
#include "KadroApp/Automation/ProToolsWindows.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/MenuPath.h"
#include "KadroApp/Automation/ProToolsMenus.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {

namespace {

std::string acceptedFlag(bool accepted) {
    return accepted ? "true" : "false";
}

// Records the window of this title, when there is one, in the caller's `found`.
asio::awaitable<bool> windowShown(AXNode application, std::string title, std::optional<AXNode>& found) {
    // `found` is overwritten on every try, so it holds the latest answer and is emptied again when
    // the window is missing.
    auto finding = AXQuery::window(application, title);
    found = co_await std::move(finding);
    co_return found.has_value();
}

// Goes by title alone, so a second window of the same title counts as still open.
asio::awaitable<bool> noWindowTitled(AXNode application, std::string title) {
    auto finding = AXQuery::window(application, title);
    const auto window = co_await std::move(finding);
    co_return !window.has_value();
}

} // namespace

// Compares the window itself, not its title: a window that changes its title is not gone, and a
// new one with the same title does not count as the old.
asio::awaitable<bool> ProToolsWindows::isGone(AXNode window, AXNode application) {
    const auto windows = co_await application.windows();
    co_return std::find(windows.begin(), windows.end(), window) == windows.end();
}

asio::awaitable<std::optional<AXNode>> ProToolsWindows::waitForWindow(std::string title, AXNode application,
                                                                      ConditionWait wait) {
    std::optional<AXNode> found;
    ConditionWait::Condition appeared = [&application, &title, &found] {
        return windowShown(application, title, found);
    };
    auto waiting = wait.until(std::move(appeared));
    const bool seen = co_await std::move(waiting);
    // The window is handed out only if the wait itself succeeded.
    co_return seen ? found : std::nullopt;
}

asio::awaitable<bool> ProToolsWindows::waitUntilClosed(std::string title, AXNode application,
                                                       ConditionWait wait) {
    ConditionWait::Condition gone = [&application, &title] { return noWindowTitled(application, title); };
    auto waiting = wait.until(std::move(gone));
    co_return co_await std::move(waiting);
}

// False means there was no such window to close, true that it closed. A missing close button or a
// window that stays open throws, so the caller can tell "nothing to do" from "did not work".
asio::awaitable<bool> ProToolsWindows::closeWindow(std::string title, AXNode application,
                                                   ConditionWait wait) {
    auto finding = AXQuery::window(application, title);
    const auto window = co_await std::move(finding);
    if (!window) co_return false;
    auto looking = AXQuery::closeButton(*window);
    const auto button = co_await std::move(looking);
    if (!button) {
        Log::automation().error("ProToolsWindows: window '" + title + "' has no close button");
        throw ProToolsUIAutomationError::elementNotFound("close button of window '" + title + "'");
    }
    // The reply does not decide anything: even a press reported as refused counts as success if
    // the window goes away.
    const bool accepted = co_await button->press();
    auto waiting = waitUntilClosed(title, application, wait);
    const bool closed = co_await std::move(waiting);
    if (closed) {
        Log::automation().info("ProToolsWindows: closed window '" + title +
                               "' (accepted=" + acceptedFlag(accepted) + ")");
        co_return true;
    }
    // A wait cut short by the caller's cancellation proves nothing about the window: an abort.
    co_await endIfCancelled();
    Log::automation().error("ProToolsWindows: pressed the close button of '" + title +
                            "' (accepted=" + acceptedFlag(accepted) + ") but it is still open after " +
                            AutomationText::duration(wait.timeout));
    throw ProToolsUIAutomationError::notVerified("close window '" + title + "'");
}

asio::awaitable<ProToolsVideoWindowClosure> ProToolsWindows::closeVideoWindow(AXNode application,
                                                                              ConditionWait wait) {
    auto reading = ProToolsMenus::isChecked(MenuPath::videoWindow, application);
    const auto ticked = co_await std::move(reading);
    // Only a definite tick takes the menu route. An unticked item and a state that could not be
    // read (empty) both go on to look for the window itself.
    if (ticked == true) {
        auto unticking = ProToolsMenus::setChecked(false, MenuPath::videoWindow, application, wait);
        co_await std::move(unticking);
        co_return ProToolsVideoWindowClosure::closedFromMenu;
    }
    auto closing = closeWindow("Video", application, wait);
    const bool closed = co_await std::move(closing);
    // closeWindow() answers false only when no window titled "Video" was found, hence notOpen; a
    // window that would not close has thrown before this line.
    co_return closed ? ProToolsVideoWindowClosure::closedWithButton : ProToolsVideoWindowClosure::notOpen;
}

asio::awaitable<void> ProToolsWindows::pressButton(std::vector<std::string> labels, AXNode window,
                                                   AXNode application, ConditionWait wait,
                                                   std::function<void()> pressed) {
    // Window and button titles are read before the press, because afterwards the window may be
    // gone and the messages below still need the names.
    const auto title = co_await window.title();
    const std::string windowName = title.value_or("untitled window");
    auto finding = AXQuery::button(window, labels, 3);
    const auto button = co_await std::move(finding);
    if (!button) {
        Log::automation().error("ProToolsWindows: no button " + AutomationText::list(labels) + " in '" +
                                windowName + "'");
        throw ProToolsUIAutomationError::elementNotFound("button " + AutomationText::joined(labels, "/") +
                                                         " of '" + windowName + "'");
    }
    const auto buttonTitle = co_await button->title();
    const std::string buttonName = buttonTitle.value_or("?");
    // Told before the press's reply: the press it sends can close the window and end the caller's wait
    // (and so cancel this) before the reply comes back.
    if (pressed) pressed();
    const bool accepted = co_await button->press();
    // Waits on this window by identity, so another one with the same title, opened in answer to
    // the press, does not hold up the wait.
    ConditionWait::Condition gone = [&window, &application] { return isGone(window, application); };
    auto waiting = wait.until(std::move(gone));
    const bool closed = co_await std::move(waiting);
    const std::string pressedLine = "ProToolsWindows: pressed '" + buttonName + "' in '" + windowName +
                                "' (accepted=" + acceptedFlag(accepted) + ")";
    if (closed) {
        Log::automation().info(pressedLine);
        co_return;
    }
    // A wait ended by cancellation leaves as an abort here, not as a press that could not be
    // verified.
    co_await endIfCancelled();
    Log::automation().error(pressedLine + " but the window is still open after " +
                            AutomationText::duration(wait.timeout));
    throw ProToolsUIAutomationError::notVerified("press '" + buttonName + "' in '" + windowName + "'");
}

} // namespace kadro
