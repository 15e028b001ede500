// Track name controls in the Edit window, scrolling the selected track into view, and the dialog that
// keeps a scroll or a move from starting.
#include "KadroApp/Automation/ProToolsTrackReorder.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Protocols/InputBackend.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {

namespace {

bool hasRole(const AXNode& node, std::string_view role) {
    return node.role() == std::optional<std::string>(role);
}

std::string titleOf(const AXNode& node) {
    return node.title().value_or("");
}

} // namespace

std::optional<int> ProToolsTrackReorder::trackGroupMatchPriority(std::string_view title,
                                                                 std::string_view trackName) {
    const std::string name(trackName);
    if (title == name + " - Audio Track ") return 0;
    if (title == name) return 1;
    if (title.starts_with(name + " - ")) return 2;
    return std::nullopt;
}

std::optional<AXNode> ProToolsTrackReorder::trackGroup(std::string_view trackName,
                                                       const AXNode& application) {
    const auto edit = AXQuery::windowTitleContains(application, "Edit: ");
    if (!edit) return std::nullopt;
    const auto groups = edit->descendants(12, false, [&](const AXNode& node) {
        return hasRole(node, "AXGroup") && titleOf(node).find(trackName) != std::string::npos;
    });
    std::optional<AXNode> best;
    int bestPriority = 3;
    for (const auto& group : groups) {
        const auto title = group.title();
        if (!title) continue;
        const auto priority = trackGroupMatchPriority(*title, trackName);
        if (priority && *priority < bestPriority) {
            best = group;
            bestPriority = *priority;
        }
    }
    return best;
}

std::optional<AXNode> ProToolsTrackReorder::trackNameControl(const AXNode& group) {
    for (auto& child : group.children()) {
        if (!hasRole(child, "AXPopUpButton")) continue;
        const std::string title = titleOf(child);
        if (title.starts_with("Track name") ||
            UnicodeText::lowerCased(title).find("track name") != std::string::npos)
            return child;
    }
    return std::nullopt;
}

std::optional<AXNode> ProToolsTrackReorder::trackMenuControl(std::string_view trackName,
                                                             const AXNode& application) {
    const auto group = trackGroup(trackName, application);
    return group ? trackNameControl(*group) : std::nullopt;
}

asio::awaitable<std::optional<AXNode>>
ProToolsTrackReorder::settledTrackMenuControl(std::string trackName, AXNode application, const Input& input) {
    const Timing& timing = input.timing;
    std::optional<AXNode> control;
    auto searching = poll(timing.controlSearch, timing.walkInterval, input.clock, [&] {
        control = trackMenuControl(trackName, application);
        return control.has_value();
    });
    const bool found = co_await std::move(searching);
    if (!found) co_return std::nullopt;

    std::optional<AXPoint> previous;
    int count = 0;
    auto settling = poll(timing.controlSettle, timing.pollInterval, input.clock, [&] {
        const auto frame = control->frame();
        if (!frame) return false;
        const AXPoint position = frame->origin;
        count = previous && previous->x == position.x && previous->y == position.y ? count + 1 : 1;
        previous = position;
        return count >= timing.stableReads;
    });
    const bool settled = co_await std::move(settling);
    if (!settled)
        Log::automation().info("ProToolsTrackReorder: the name control of '" + trackName +
                               "' did not settle; using it where it is");
    co_return control;
}

asio::awaitable<void> ProToolsTrackReorder::scrollIntoView(std::string track, bool isFirstTrack,
                                                           AXNode application, Input input) {
    if (!input.keyboard.isFrontmost())
        throw ProToolsUIAutomationError::notFrontmost(input.keyboard.frontmostBundleIdentifier());
    const auto first = isFirstTrack ? KeyboardKey::semicolon : KeyboardKey::p;
    const auto second = isFirstTrack ? KeyboardKey::p : KeyboardKey::semicolon;
    co_await input.pressShortcut(first, EventFlags::control);
    co_await input.clock->sleep(input.timing.scrollKeyGap);
    co_await input.pressShortcut(second, EventFlags::control);
    auto settling = settledTrackMenuControl(track, application, input);
    const auto control = co_await std::move(settling);
    if (control) co_return;
    Log::automation().error("ProToolsTrackReorder: no name control on screen for '" + track +
                            "' after the scroll");
    throw ProToolsUIAutomationError::elementNotFound("name control of track '" + track +
                                                     "' in the Edit window");
}

std::optional<AXNode> ProToolsTrackReorder::dialogInTheWay(const AXNode& application) {
    const auto isButton = [](const AXNode& node) { return hasRole(node, "AXButton"); };
    for (auto& window : application.windows()) {
        const auto subrole = window.subrole();
        const bool dialog =
            subrole == "AXDialog" || subrole == "AXSystemDialog" || hasRole(window, "AXSheet");
        if (!dialog || AXQuery::isWindowSharingControl(window)) continue;
        if (window.firstDescendant(3, isButton) || !titleOf(window).empty()) return window;
    }
    return std::nullopt;
}

} // namespace kadro
