// Clip deletion and moves between lanes of MultiTrackEngine.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <algorithm>

namespace norvi::editor {

namespace {

// Gives the index of the first lane that has the clip, or nothing when none does. The index holds
// only as long as the lane list keeps its order.
std::optional<std::size_t> laneIndexHolding(const std::vector<Track>& lanes, const kadro::Uuid& clipID) {
    for (std::size_t l = 0; l < lanes.size(); ++l)
        for (const auto& clip : lanes[l].clips)
            if (clip.id == clipID) return l;
    return std::nullopt;
}

std::optional<std::size_t> laneIndexOf(const std::vector<Track>& lanes, const kadro::Uuid& id) {
    for (std::size_t l = 0; l < lanes.size(); ++l)
        if (lanes[l].id == id) return l;
    return std::nullopt;
}

// Works on its own copy of the clips, so the published lane stays as it is until the result is
// assigned.
std::vector<TrackClip> withoutClip(std::vector<TrackClip> clips, const kadro::Uuid& id) {
    std::erase_if(clips, [&](const TrackClip& c) { return c.id == id; });
    return clips;
}

// Clips that only touch do not overlap: with a clip at 0–4 and the moved one at 4–6, 4 > 4 fails.
// The moved clip is skipped by its id.
bool overlapsAny(const std::vector<TrackClip>& clips, const TrackClip& moved) {
    return std::any_of(clips.begin(), clips.end(), [&](const TrackClip& c) {
        return c.id != moved.id && c.startTime < moved.endTime() && c.endTime() > moved.startTime;
    });
}

} // namespace

void MultiTrackEngine::deleteClip(const kadro::Uuid& id) {
    const auto lane = laneIndexHolding(tracks(), id);
    if (!lane) return;
    ++orderVersion_;
    auto clips = withoutClip(tracks()[*lane].clips, id);
    if (!clips.empty()) {
        assignTracks(withClips(*lane, std::move(clips)));
    } else {
        // Copied before the lane is erased, because the selection and the mix are told of it
        // afterwards.
        const auto laneID = tracks()[*lane].id;
        auto remaining = tracks();
        remaining.erase(remaining.begin() + std::ptrdiff_t(*lane));
        assignTracks(std::move(remaining));
        laneSelection_.dropLane(laneID);
        mix_.dropLane(laneID);
    }
    if (selectedClipID() == id) assign(selectedClipID, std::optional<kadro::Uuid>());
    handOverLanes();
}

void MultiTrackEngine::deleteSelection() {
    // A selected clip goes first; the selected lanes are removed only when no clip is selected.
    if (const auto clip = selectedClipID()) return deleteClip(*clip);
    const auto lanes = selectedTrackIDs();
    for (const auto& id : lanes)
        removeTrack(id);
}

// Answers false, with nothing changed, for an unknown clip or lane, a move within the same lane,
// or an overlap at the destination. The clip keeps its start time.
bool MultiTrackEngine::moveClip(const kadro::Uuid& id, const kadro::Uuid& toTrackID) {
    const auto source = laneIndexHolding(tracks(), id);
    if (!source) return false;
    const auto destination = laneIndexOf(tracks(), toTrackID);
    if (!destination || *destination == *source) return false;
    const auto& sourceClips = tracks()[*source].clips;
    // A copy, since the lists it comes from are replaced below.
    const TrackClip moved =
        *std::find_if(sourceClips.begin(), sourceClips.end(), [&](const TrackClip& c) { return c.id == id; });
    if (overlapsAny(tracks()[*destination].clips, moved)) return false;
    ++orderVersion_;

    auto landing = tracks()[*destination].clips;
    // Keeps the lane sorted by start: a clip at 5 lands between those at 0 and 9.
    const auto before = std::find_if(landing.begin(), landing.end(),
                                     [&](const TrackClip& c) { return c.startTime > moved.startTime; });
    landing.insert(before, moved);
    assignTracks(withClips(*destination, std::move(landing)));

    // The source index found at the start is used again here, so filling the destination must not
    // shift the lanes.
    const auto sourceID = tracks()[*source].id;
    auto left = withoutClip(tracks()[*source].clips, id);
    if (!left.empty()) {
        assignTracks(withClips(*source, std::move(left)));
    } else {
        auto remaining = tracks();
        remaining.erase(remaining.begin() + std::ptrdiff_t(*source));
        assignTracks(std::move(remaining));
        mix_.dropLane(sourceID);
        lanePeaks_.erase(sourceID);
        laneSelection_.dropLane(sourceID);
    }
    // The clip stays selected, and the lane selection follows it to the new lane.
    if (selectedClipID() == id) {
        assign(selectedTrackID, std::optional(toTrackID));
        assign(selectedTrackIDs, UuidSet{toTrackID});
    }
    handOverLanes();
    return true;
}

} // namespace norvi::editor
