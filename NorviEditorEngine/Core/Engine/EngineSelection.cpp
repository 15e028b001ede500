/*
 * Tracks which lanes, clip and time range are selected, and removes lanes together with the state
 * that refers to them. Lane selection has two parts: a set of selected lanes and one anchor lane,
 * from which range selection extends. Clicks are routed by modifier key to replace, toggle or
 * extend the set, and selecting a clip collapses the lane selection to the lane holding it. Lane
 * removal replaces the lane list first, then clears selection, mix and peak entries, and hands
 * over the lanes last.
 */
#include "NorviEditorEngine/Core/Engine/EngineSelection.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <algorithm>
#include <iterator>

namespace norvi::editor {

namespace {

std::optional<std::size_t> positionOf(const std::vector<Track>& lanes, const kadro::Uuid& id) {
    for (std::size_t i = 0; i < lanes.size(); ++i)
        if (lanes[i].id == id) return i;
    return std::nullopt;
}

} // namespace

EngineSelection::EngineSelection(MultiTrackEngine& engine)
    : engine_(engine), selLog_("NorviEditorEngine", "selection") {}

// An empty id clears both the anchor and the set.
void EngineSelection::selectTrack(std::optional<kadro::Uuid> id) {
    engine_.assign(engine_.selectedTrackID, id);
    engine_.assign(engine_.selectedTrackIDs,
                   id ? MultiTrackEngine::UuidSet{*id} : MultiTrackEngine::UuidSet{});
    selDump("selectTrack(replace)");
}

void EngineSelection::toggleTrackSelection(const kadro::Uuid& id) {
    auto next = engine_.selectedTrackIDs();
    // erase returns 0 when the lane was not selected, which makes this an addition.
    const bool added = !next.erase(id);
    if (added) next.insert(id);
    engine_.assign(engine_.selectedTrackIDs, next);
    // An added lane becomes the anchor. Removing a lane moves the anchor only if that lane held
    // it: with A, B and C selected and C the anchor, toggling C off makes A the anchor.
    if (added) {
        engine_.assign(engine_.selectedTrackID, std::optional(id));
    } else if (engine_.selectedTrackID() == id) {
        // The first selected lane in lane order takes over the anchor.
        std::optional<kadro::Uuid> anchor;
        for (const auto& track : engine_.tracks())
            if (next.contains(track.id)) {
                anchor = track.id;
                break;
            }
        if (!anchor && !next.empty()) anchor = *next.begin(); // selected ids that name no lane
        engine_.assign(engine_.selectedTrackID, anchor);
    }
    selDump("toggleTrackSelection(⌘)");
}

void EngineSelection::selectTrackRange(const kadro::Uuid& to) {
    // Without an anchor there is nothing to extend from, so this acts as a plain click.
    if (!engine_.selectedTrackID()) return selectTrack(to);
    const auto anchor = positionOf(engine_.tracks(), *engine_.selectedTrackID());
    const auto target = positionOf(engine_.tracks(), to);
    // If either end is no longer a lane, the selection stays as it was.
    if (!anchor || !target) return;
    MultiTrackEngine::UuidSet range;
    // Works in both directions: anchor 3 and target 1 select positions 1 to 3. The anchor is not
    // reassigned, so a following range to 5 selects 3 to 5 around the same lane.
    for (auto i = std::min(*anchor, *target); i <= std::max(*anchor, *target); ++i)
        range.insert(engine_.tracks()[i].id);
    engine_.assign(engine_.selectedTrackIDs, std::move(range));
    selDump("selectTrackRange(⇧)");
}

void EngineSelection::clickTrack(const kadro::Uuid& id, bool command, bool shift) {
    // Command wins when both modifiers are held.
    if (command) return toggleTrackSelection(id);
    if (shift) return selectTrackRange(id);
    selectTrack(id);
}

void EngineSelection::clickClip(const kadro::Uuid& id, bool command, bool shift) {
    selLog_.notice(std::string("clickClip command=") + (command ? "true" : "false") +
                   " shift=" + (shift ? "true" : "false"));
    if (!command && !shift) return selectClip(id);
    const Track* lane = engine_.laneHoldingClip(id);
    if (!lane) return;
    // The id is copied out so that the lane pointer is not read again after the assignments below.
    const auto laneID = lane->id;
    // A modified click selects lanes, so the clip selection is dropped; this happens only once the
    // clip's lane is known.
    engine_.assign(engine_.selectedClipID, std::optional<kadro::Uuid>());
    if (command) return toggleTrackSelection(laneID);
    selectTrackRange(laneID);
}

void EngineSelection::selectClip(std::optional<kadro::Uuid> id) {
    // Assigned before the lane lookup, so an empty id deselects the clip and leaves the lane
    // selection alone.
    engine_.assign(engine_.selectedClipID, id);
    if (!id) return;
    const Track* lane = engine_.laneHoldingClip(*id);
    if (!lane) return;
    const auto laneID = lane->id;
    engine_.assign(engine_.selectedTrackID, std::optional(laneID));
    engine_.assign(engine_.selectedTrackIDs, MultiTrackEngine::UuidSet{laneID});
    selDump("selectClip(collapse)");
}

void EngineSelection::selectRange(double from, double to) {
    // Snapping comes before clamping, so a snapped end beyond the timeline is still pulled back: 8
    // to 12 on a 10 second timeline becomes 8 to 10.
    const TimeRange ordered(engine_.snapped(from), engine_.snapped(to));
    const double limit = engine_.timelineDuration();
    engine_.assign(engine_.selection, std::optional(TimeRange(std::clamp(ordered.start, 0.0, limit),
                                                              std::clamp(ordered.end, 0.0, limit))));
}

void EngineSelection::clearSelection() {
    engine_.assign(engine_.selection, std::optional<TimeRange>());
}

void EngineSelection::removeTrack(const kadro::Uuid& id) {
    // An unknown id returns before the order version is raised or anything is assigned.
    if (!positionOf(engine_.tracks(), id)) return;
    ++engine_.orderVersion_;
    std::vector<Track> remaining;
    // The lane was found above, so there is at least one and the subtraction cannot wrap.
    remaining.reserve(engine_.tracks().size() - 1);
    std::copy_if(engine_.tracks().begin(), engine_.tracks().end(), std::back_inserter(remaining),
                 [&](const Track& t) { return t.id != id; });
    engine_.assignTracks(std::move(remaining));
    dropLane(id);
    // Checked after the new lane list is in place, so a selected clip that went with the lane is
    // no longer found and is deselected.
    if (engine_.selectedClipID() && !engine_.laneHoldingClip(*engine_.selectedClipID()))
        engine_.assign(engine_.selectedClipID, std::optional<kadro::Uuid>());
    engine_.mix_.dropLane(id);
    engine_.lanePeaks_.erase(id);
    engine_.handOverLanes();
}

void EngineSelection::dropLane(const kadro::Uuid& id) {
    // The anchor is emptied here, not passed to another selected lane as in toggleTrackSelection.
    if (engine_.selectedTrackID() == id)
        engine_.assign(engine_.selectedTrackID, std::optional<kadro::Uuid>());
    auto selected = engine_.selectedTrackIDs();
    selected.erase(id);
    engine_.assign(engine_.selectedTrackIDs, std::move(selected));
}

// Names come in lane order, while the count is that of the selected ids, so it can exceed the
// names listed when an id matches no lane.
void EngineSelection::selDump(const std::string& label) const {
    std::string names;
    for (const auto& track : engine_.tracks())
        if (engine_.selectedTrackIDs().contains(track.id)) names += (names.empty() ? "" : "|") + track.name;
    std::string anchor = "nil";
    if (const auto& id = engine_.selectedTrackID()) {
        // Tells apart no anchor, written as nil, from an anchor whose lane is not in the list,
        // written as a question mark.
        const auto at = positionOf(engine_.tracks(), *id);
        anchor = at ? engine_.tracks()[*at].name : "?";
    }
    selLog_.notice(label + " → selected=" + std::to_string(engine_.selectedTrackIDs().size()) + " [" + names +
                   "] anchor=" + anchor);
}

} // namespace norvi::editor
