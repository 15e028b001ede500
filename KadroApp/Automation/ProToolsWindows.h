#pragma once
// Waits for Pro Tools' windows, closes them and answers dialogs by a button, each press read back by
// the window going away. A window without a title is "untitled window", a button without one "?".
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/ProTools/ProToolsVideoWindowClosure.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <asio/awaitable.hpp>

#include <optional>
#include <functional>
#include <string>
#include <vector>

namespace kadro {

class ProToolsWindows {
public:
    ProToolsWindows() = delete;

    // The window as soon as one has this exact title; none at the time-out or when cancelled.
    static asio::awaitable<std::optional<AXNode>> waitForWindow(std::string title, AXNode application,
                                                                ConditionWait wait);
    // True as soon as no window has this title.
    static asio::awaitable<bool> waitUntilClosed(std::string title, AXNode application, ConditionWait wait);
    // True when this very window is no longer among the application's windows (one read, no wait).
    static asio::awaitable<bool> isGone(AXNode window, AXNode application);
    // False when no window has this title; true when its close button closed it (no window of that
    // title left); throws elementNotFound or notVerified, or operation_aborted when cancelled while it
    // waits for the window to close.
    static asio::awaitable<bool> closeWindow(std::string title, AXNode application, ConditionWait wait);
    // Unticks Window › Video when it is ticked, else closes a window titled Video.
    static asio::awaitable<ProToolsVideoWindowClosure> closeVideoWindow(AXNode application,
                                                                        ConditionWait wait);
    // Presses the button of the earliest label within three levels, then waits for this very window to
    // leave the application's windows (another of the same title does not hold the wait). `pressed`, when
    // given, is called once the press is sent, before that wait. Throws elementNotFound, notVerified at
    // the time-out, or operation_aborted when cancelled during that wait.
    static asio::awaitable<void> pressButton(std::vector<std::string> labels, AXNode window,
                                             AXNode application, ConditionWait wait,
                                             std::function<void()> pressed = {});
};

} // namespace kadro
