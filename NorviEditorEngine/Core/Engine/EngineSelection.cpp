// Lane, clip and time-range selection and lane removal of MultiTrackEngine.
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

void MultiTrackEngine::selectTrack(std::optional<kadro::Uuid> id) {
    assign(selectedTrackID, id);
    assign(selectedTrackIDs, id ? UuidSet{*id} : UuidSet{});
    selDump("selectTrack(replace)");
}

void MultiTrackEngine::toggleTrackSelection(const kadro::Uuid& id) {
    auto next = selectedTrackIDs();
    const bool added = !next.erase(id);
    if (added) next.insert(id);
    assign(selectedTrackIDs, next);
    if (added) {
        assign(selectedTrackID, std::optional(id));
    } else if (selectedTrackID() == id) {
        // The first selected lane in lane order takes over the anchor.
        std::optional<kadro::Uuid> anchor;
        for (const auto& track : tracks())
            if (next.contains(track.id)) {
                anchor = track.id;
                break;
            }
        if (!anchor && !next.empty()) anchor = *next.begin(); // selected ids that name no lane
        assign(selectedTrackID, anchor);
    }
    selDump("toggleTrackSelection(⌘)");
}

void MultiTrackEngine::selectTrackRange(const kadro::Uuid& to) {
    if (!selectedTrackID()) return selectTrack(to);
    const auto anchor = positionOf(tracks(), *selectedTrackID());
    const auto target = positionOf(tracks(), to);
    if (!anchor || !target) return;
    UuidSet range;
    for (auto i = std::min(*anchor, *target); i <= std::max(*anchor, *target); ++i)
        range.insert(tracks()[i].id);
    assign(selectedTrackIDs, std::move(range));
    selDump("selectTrackRange(⇧)");
}

void MultiTrackEngine::clickTrack(const kadro::Uuid& id, bool command, bool shift) {
    if (command) return toggleTrackSelection(id);
    if (shift) return selectTrackRange(id);
    selectTrack(id);
}

void MultiTrackEngine::clickClip(const kadro::Uuid& id, bool command, bool shift) {
    selLog_.notice(std::string("clickClip command=") + (command ? "true" : "false") +
                   " shift=" + (shift ? "true" : "false"));
    if (!command && !shift) return selectClip(id);
    const Track* lane = laneHoldingClip(id);
    if (!lane) return;
    const auto laneID = lane->id;
    assign(selectedClipID, std::optional<kadro::Uuid>());
    if (command) return toggleTrackSelection(laneID);
    selectTrackRange(laneID);
}

void MultiTrackEngine::selectClip(std::optional<kadro::Uuid> id) {
    assign(selectedClipID, id);
    if (!id) return;
    const Track* lane = laneHoldingClip(*id);
    if (!lane) return;
    const auto laneID = lane->id;
    assign(selectedTrackID, std::optional(laneID));
    assign(selectedTrackIDs, UuidSet{laneID});
    selDump("selectClip(collapse)");
}

void MultiTrackEngine::selectRange(double from, double to) {
    const TimeRange ordered(snapped(from), snapped(to));
    const double limit = timelineDuration();
    assign(selection, std::optional(TimeRange(std::clamp(ordered.start, 0.0, limit),
                                              std::clamp(ordered.end, 0.0, limit))));
}

void MultiTrackEngine::clearSelection() {
    assign(selection, std::optional<TimeRange>());
}

void MultiTrackEngine::removeTrack(const kadro::Uuid& id) {
    if (!positionOf(tracks(), id)) return;
    ++orderVersion_;
    std::vector<Track> remaining;
    remaining.reserve(tracks().size() - 1);
    std::copy_if(tracks().begin(), tracks().end(), std::back_inserter(remaining),
                 [&](const Track& t) { return t.id != id; });
    assignTracks(std::move(remaining));
    dropLaneSelection(id);
    if (selectedClipID() && !laneHoldingClip(*selectedClipID()))
        assign(selectedClipID, std::optional<kadro::Uuid>());
    dropLaneMix(id);
    lanePeaks_.erase(id);
    handOverLanes();
}

void MultiTrackEngine::dropLaneSelection(const kadro::Uuid& id) {
    if (selectedTrackID() == id) assign(selectedTrackID, std::optional<kadro::Uuid>());
    auto selected = selectedTrackIDs();
    selected.erase(id);
    assign(selectedTrackIDs, std::move(selected));
}

void MultiTrackEngine::selDump(const std::string& label) const {
    std::string names;
    for (const auto& track : tracks())
        if (selectedTrackIDs().contains(track.id)) names += (names.empty() ? "" : "|") + track.name;
    std::string anchor = "nil";
    if (const auto& id = selectedTrackID()) {
        const auto at = positionOf(tracks(), *id);
        anchor = at ? tracks()[*at].name : "?";
    }
    selLog_.notice(label + " → selected=" + std::to_string(selectedTrackIDs().size()) + " [" + names +
                   "] anchor=" + anchor);
}

} // namespace norvi::editor
