// Track name controls in the Edit window, scrolling the selected track into view, and the dialog that
// keeps a scroll or a move from starting.
#include "KadroApp/Automation/ProToolsTrackReorder.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Protocols/InputBackend.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {

namespace {

asio::awaitable<std::string> titleOf(const AXNode& node) {
    const auto title = co_await node.title();
    co_return title.value_or("");
}

asio::awaitable<bool> isGroupNaming(AXNode node, std::string trackName) {
    const bool group = co_await node.hasRole("AXGroup");
    if (!group) co_return false;
    const auto title = co_await titleOf(node);
    // A coarse filter: searching for "Kick" also lets "Kick 2 - Audio Track " through.
    // `trackGroupMatchPriority` sorts such titles out afterwards.
    co_return title.find(trackName) != std::string::npos;
}

// Records the track's name control, when found, in the caller's `control`.
asio::awaitable<bool> controlFound(std::string trackName, AXNode application,
                                   std::optional<AXNode>& control) {
    auto finding = ProToolsTrackReorder::trackMenuControl(std::move(trackName), application);
    control = co_await std::move(finding);
    co_return control.has_value();
}

// Counts in the caller's `count` the readings of one position in a row; true at `stableReads`.
asio::awaitable<bool> controlStill(AXNode control, std::optional<AXPoint>& previous, int& count,
                                   int stableReads) {
    const auto frame = co_await control.frame();
    // A missing frame leaves `count` and `previous` as they were, so it neither adds to the run
    // nor breaks it.
    if (!frame) co_return false;
    const AXPoint position = frame->origin;
    // Any change of position starts a new run at 1. With `stableReads` at 3, the positions A, A,
    // B, B, B count 1, 2, 1, 2, 3, and the fifth reading returns true.
    count = previous && previous->x == position.x && previous->y == position.y ? count + 1 : 1;
    previous = position;
    co_return count >= stableReads;
}

} // namespace

std::optional<int> ProToolsTrackReorder::trackGroupMatchPriority(std::string_view title,
                                                                 std::string_view trackName) {
    const std::string name(trackName);
    // The trailing space is part of the match. For the track "Vox", "Vox - Audio Track " gives 0,
    // "Vox" gives 1, "Vox - Audio Track" without the space gives 2, and "Vox 2 - Audio Track "
    // gives none.
    if (title == name + " - Audio Track ") return 0;
    if (title == name) return 1;
    if (title.starts_with(name + " - ")) return 2;
    return std::nullopt;
}

asio::awaitable<std::optional<AXNode>> ProToolsTrackReorder::trackGroup(std::string trackName,
                                                                        AXNode application) {
    auto finding = AXQuery::windowTitleContains(application, "Edit: ");
    const auto edit = co_await std::move(finding);
    if (!edit) co_return std::nullopt;
    const AXNode::Predicate named = [&trackName](const AXNode& node) {
        return isGroupNaming(node, trackName);
    };
    auto searching = edit->descendants(12, false, named);
    const auto groups = co_await std::move(searching);
    std::optional<AXNode> best;
    // One more than the weakest priority, 2, so any matching title beats it.
    int bestPriority = 3;
    for (const auto& group : groups) {
        const auto title = co_await group.title();
        if (!title) continue;
        const auto priority = trackGroupMatchPriority(*title, trackName);
        // The strict comparison keeps the earlier group when two have the same priority.
        if (priority && *priority < bestPriority) {
            best = group;
            bestPriority = *priority;
        }
    }
    co_return best;
}

asio::awaitable<std::optional<AXNode>> ProToolsTrackReorder::trackNameControl(AXNode group) {
    const auto children = co_await group.children();
    // Only direct children are looked at, and the first match is returned. A child without a title
    // reads as empty and never matches.
    for (const auto& child : children) {
        const bool popUp = co_await child.hasRole("AXPopUpButton");
        if (!popUp) continue;
        const std::string title = co_await titleOf(child);
        if (title.starts_with("Track name") ||
            UnicodeText::lowerCased(title).find("track name") != std::string::npos)
            co_return child;
    }
    co_return std::nullopt;
}

asio::awaitable<std::optional<AXNode>> ProToolsTrackReorder::trackMenuControl(std::string trackName,
                                                                              AXNode application) {
    auto finding = trackGroup(std::move(trackName), application);
    const auto group = co_await std::move(finding);
    if (!group) co_return std::nullopt;
    auto naming = trackNameControl(*group);
    co_return co_await std::move(naming);
}

asio::awaitable<std::optional<AXNode>>
ProToolsTrackReorder::settledTrackMenuControl(std::string trackName, AXNode application, const Input& input) {
    const Timing& timing = input.timing;
    std::optional<AXNode> control;
    // Two phases: the control is first searched for, by default for up to 800 ms, and then watched
    // until it stands still, for up to 1040 ms. Only the first phase can end in none.
    auto searching =
        poll(timing.controlSearch, timing.walkInterval, input.clock,
             [&trackName, &application, &control] { return controlFound(trackName, application, control); });
    const bool found = co_await std::move(searching);
    if (!found) co_return std::nullopt;

    // Kept here rather than in the probe, because the run of equal positions has to carry over
    // from one probe to the next.
    std::optional<AXPoint> previous;
    int count = 0;
    auto settling =
        poll(timing.controlSettle, timing.pollInterval, input.clock, [&control, &previous, &count, &timing] {
            return controlStill(*control, previous, count, timing.stableReads);
        });
    const bool settled = co_await std::move(settling);
    // Not a failure: the control exists, so it is returned even if it was still moving at the last
    // reading.
    if (!settled)
        Log::automation().info("ProToolsTrackReorder: the name control of '" + trackName +
                               "' did not settle; using it where it is");
    co_return control;
}

asio::awaitable<void> ProToolsTrackReorder::scrollIntoView(std::string track, bool isFirstTrack,
                                                           AXNode application, Input input) {
    // Comes before the first key, so an exception here leaves nothing pressed.
    auto checking = input.keyboard.requireFront();
    co_await std::move(checking);
    // In Pro Tools, Control+P moves the selection up a track and Control+; moves it down, so the
    // pair ends on the track it started from. The first track has none above it and must go down
    // first, or the second key would leave the selection one track too low.
    const auto first = isFirstTrack ? KeyboardKey::semicolon : KeyboardKey::p;
    const auto second = isFirstTrack ? KeyboardKey::p : KeyboardKey::semicolon;
    co_await input.pressShortcut(first, EventFlags::control);
    co_await input.clock->sleep(input.timing.scrollKeyGap);
    co_await input.pressShortcut(second, EventFlags::control);
    auto settling = settledTrackMenuControl(track, application, input);
    const auto control = co_await std::move(settling);
    // Only the control's presence counts here; its position is not passed on, so a caller that
    // needs it has to look it up again.
    if (control) co_return;
    // A search cut short by the caller's cancellation proves nothing about the control: an abort.
    co_await endIfCancelled();
    Log::automation().error("ProToolsTrackReorder: no name control on screen for '" + track +
                            "' after the scroll");
    throw ProToolsUIAutomationError::elementNotFound("name control of track '" + track +
                                                     "' in the Edit window");
}

asio::awaitable<std::optional<AXNode>> ProToolsTrackReorder::dialogInTheWay(AXNode application) {
    const auto windows = co_await application.windows();
    for (const auto& window : windows) {
        const auto subrole = co_await window.subrole();
        // A window without a subrole equals neither name and falls through to the role check for
        // sheets.
        bool dialog = subrole == "AXDialog" || subrole == "AXSystemDialog";
        if (!dialog) dialog = co_await window.hasRole("AXSheet");
        if (!dialog) continue;
        auto checking = AXQuery::isWindowSharingControl(window);
        const bool sharing = co_await std::move(checking);
        // The window-sharing control is passed over even when it reports itself as a dialog, and
        // the search goes on with the next window.
        if (sharing) continue;
        auto searching = window.firstDescendant(3, AXQuery::isButton);
        const auto button = co_await std::move(searching);
        // A button is enough even without a title. A dialog with neither is skipped, which keeps
        // an untitled pop-up menu window without buttons from counting as in the way.
        if (button) co_return window;
        const auto title = co_await titleOf(window);
        if (!title.empty()) co_return window;
    }
    co_return std::nullopt;
}

} // namespace kadro
