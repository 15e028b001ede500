#pragma once
// Track scrolls and moves through the track name menu of the Edit window: their input and timing, the
// pop-up menu windows they read (the name menu and its "Move to" submenu), the name control of a track,
// and the dialog that keeps them from starting. Nothing is kept between calls; only the two gestures
// throw (ProToolsUIAutomationError).
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/Automation/ProToolsKeyboard.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

struct ProToolsTrackReorder {
    ProToolsTrackReorder() = delete;

    struct Timing {
        Duration keyPause = std::chrono::milliseconds(80);
        Duration scrollKeyGap = std::chrono::milliseconds(60);
        Duration pollInterval = std::chrono::milliseconds(40);
        Duration walkInterval = std::chrono::milliseconds(80);
        Duration controlSearch = std::chrono::milliseconds(800);
        Duration controlSettle = std::chrono::milliseconds(1040);
        Duration menuAppear = std::chrono::milliseconds(2500);
        Duration submenuAppear = std::chrono::milliseconds(2000);
        Duration menuClose = std::chrono::milliseconds(1040);
        Duration escapePause = std::chrono::milliseconds(200);
        int stableReads = 3;

        bool operator==(const Timing&) const = default;
    };

    using Body = std::function<asio::awaitable<void>()>;

    struct Input {
        ProToolsKeyboard keyboard;
        // One key with modifier flags.
        std::function<asio::awaitable<void>(KeyboardKey, std::uint64_t)> pressShortcut;
        // Runs the body while the user's own keyboard and mouse input is held back.
        std::function<asio::awaitable<void>(Body)> holdUserInput;
        std::shared_ptr<Clock> clock;
        Timing timing;
    };

    // The wanted entry's place among the readable entries of a submenu.
    struct Destination {
        int index = 0;
        std::vector<std::string> entries;
        bool operator==(const Destination&) const = default;
    };

    // The bounded polling rule of every wait here: the probe at once, then after each pause of at most
    // `interval` until the limit, once more at the deadline. False on time-out or cancellation.
    static asio::awaitable<bool> poll(Duration limit, Duration interval, const std::shared_ptr<Clock>& clock,
                                      ConditionWait::Condition probe);

    // ---- pop-up menu windows

    // The application's windows that are dialogs without a title, in window order.
    static asio::awaitable<std::vector<AXNode>> popUpWindows(AXNode application);
    // Whether the window's frame, grown by 4 points on every side, holds the point.
    static asio::awaitable<bool> covers(AXNode window, AXPoint point);
    // The first labelled item with a frame within four levels whose label equals the title, else begins
    // with it, else contains it ignoring case.
    static asio::awaitable<std::optional<AXNode>> item(AXNode menu, std::string title);
    // The labels of the enabled, labelled menu items of a submenu, in child order.
    static asio::awaitable<std::vector<std::string>> readableEntries(AXNode submenu);
    // The entry equal to `name`, else equal ignoring case; none when no entry matches.
    static asio::awaitable<std::optional<Destination>> destination(std::string name, AXNode submenu);
    // The entry the submenu's first selected child names; none when it reports none.
    static asio::awaitable<std::optional<int>> highlightedIndex(AXNode submenu,
                                                                std::vector<std::string> entries);
    // A pop-up window that is not known (covering `point` when given), within `within`.
    static asio::awaitable<std::optional<AXNode>> awaitPopUpWindow(AXNode application,
                                                                   std::vector<AXNode> known,
                                                                   std::optional<AXPoint> point,
                                                                   Duration within, const Input& input);
    // The menu item's submenu window, within the submenu time limit.
    static asio::awaitable<std::optional<AXNode>> awaitChildWindow(AXNode item, const Input& input);
    // True once every pop-up window is known; false when the time limit passes.
    static asio::awaitable<bool> awaitPopUpWindowsClosed(AXNode application, std::vector<AXNode> known,
                                                         const Input& input);
    // Escape, up to three times, while unknown pop-ups remain and Pro Tools is in front.
    static asio::awaitable<void> closePopUpWindows(AXNode application, std::vector<AXNode> known,
                                                   const Input& input);

    // ---- name controls and scrolling

    // 0 for "<name> - Audio Track ", 1 for the name itself, 2 for "<name> - …"; none otherwise.
    static std::optional<int> trackGroupMatchPriority(std::string_view title, std::string_view trackName);
    // The best-named track group in the Edit window; the first in tree order among equals.
    static asio::awaitable<std::optional<AXNode>> trackGroup(std::string trackName, AXNode application);
    // The group's pop-up button titled as the track name control.
    static asio::awaitable<std::optional<AXNode>> trackNameControl(AXNode group);
    // One read of the tree, no wait.
    static asio::awaitable<std::optional<AXNode>> trackMenuControl(std::string trackName, AXNode application);
    // The control once found and still for three readings (or, past the settle limit, where it is).
    static asio::awaitable<std::optional<AXNode>>
    settledTrackMenuControl(std::string trackName, AXNode application, const Input& input);
    // Control+P and Control+; (the other way round for the first track), then the settled control.
    static asio::awaitable<void> scrollIntoView(std::string track, bool isFirstTrack, AXNode application,
                                                Input input);

    // The first window that is a dialog, system dialog or sheet, is not the window-sharing control, and
    // has a button within three levels or a title.
    static asio::awaitable<std::optional<AXNode>> dialogInTheWay(AXNode application);

    // ---- moves

    // Opens the leader's name menu and commits the entry of its "Move to" submenu with Return; throws
    // when the move was not made or its way there not verified.
    static asio::awaitable<void> moveSelection(std::string throughMenuOf, std::string to, AXNode application,
                                               Input input);
    // Brings the highlight onto the destination's entry; false after three passes that ended elsewhere.
    static asio::awaitable<bool> walk(Destination destination, AXNode submenu, std::string entry,
                                      const Input& input);
};

} // namespace kadro
