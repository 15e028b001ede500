// Clip edits within a lane, and the resolved clip list, of MultiTrackEngine.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "NorviEditorEngine/Core/Audio/FaderLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace norvi::editor {

namespace {

constexpr double edgeTrimMinimum = 0.05;
constexpr double trimMinSilence = 0.5;
constexpr double trimMinSegment = 0.3;

// Positions instead of pointers, so they also fit a copy of the lane list.
struct ClipAt {
    std::size_t lane;
    std::size_t clip;
};

std::optional<ClipAt> findClip(const std::vector<Track>& lanes, const kadro::Uuid& id) {
    for (std::size_t l = 0; l < lanes.size(); ++l)
        for (std::size_t c = 0; c < lanes[l].clips.size(); ++c)
            if (lanes[l].clips[c].id == id) return ClipAt{l, c};
    return std::nullopt;
}

// The latest end among the clips starting before the edited one; at least 0.
double previousEnd(const std::vector<TrackClip>& clips, std::size_t edited) {
    double end = 0;
    // A clip with exactly the same start doesn't count as being before the edited one.
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (i != edited && clips[i].startTime < clips[edited].startTime)
            end = std::max(end, clips[i].endTime());
    return end;
}

// The earliest start at or after `from` among the other clips; infinity without one.
double nextStart(const std::vector<TrackClip>& clips, std::size_t edited, double from) {
    double start = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (i != edited && clips[i].startTime >= from) start = std::min(start, clips[i].startTime);
    return start;
}

} // namespace

std::vector<Track> MultiTrackEngine::withClips(std::size_t lane, std::vector<TrackClip> clips) const {
    auto lanes = tracks();
    lanes[lane].clips = std::move(clips);
    return lanes;
}

// The path of the single-clip edits: copies the lane's clips, swaps one, then publishes the whole
// list and passes it to the player.
void MultiTrackEngine::commitClip(std::size_t lane, std::size_t clip, TrackClip edited) {
    auto clips = tracks()[lane].clips;
    clips[clip] = std::move(edited);
    assignTracks(withClips(lane, std::move(clips)));
    handOverLanes();
}

void MultiTrackEngine::splitClip(const kadro::Uuid& id, double at) {
    const auto found = findClip(tracks(), id);
    if (!found) return;
    auto halves = tracks()[found->lane].clips[found->clip].split(at);
    // A time at which the clip can't be split ends here, before the order version or anything
    // published changes.
    if (!halves) return;
    ++orderVersion_;
    auto clips = tracks()[found->lane].clips;
    // Copied now because the left half is moved into the list before it is selected.
    const auto leftID = halves->left.id;
    clips[found->clip] = std::move(halves->left);
    // The right half goes directly behind the left one, which takes the old clip's slot. Both
    // arrive in one assignment, so no subscriber sees the lane with just one half.
    clips.insert(clips.begin() + std::ptrdiff_t(found->clip) + 1, std::move(halves->right));
    assignTracks(withClips(found->lane, std::move(clips)));
    assign(selectedClipID, std::optional(leftID));
    handOverLanes();
}

void MultiTrackEngine::trimLeadingSilence(const kadro::Uuid& id) {
    const auto found = findClip(tracks(), id);
    if (!found) return;
    const auto& clip = tracks()[found->lane].clips[found->clip];
    // The trimmed clip is complete before `commitClip` starts, which matters because `clip` refers
    // into the list being replaced.
    commitClip(found->lane, found->clip,
               clip.trimmedLeadingSilence(std::nullopt, trimMinSilence, trimMinSegment));
}

void MultiTrackEngine::trimTrailingSilence(const kadro::Uuid& id) {
    const auto found = findClip(tracks(), id);
    if (!found) return;
    const auto& clip = tracks()[found->lane].clips[found->clip];
    commitClip(found->lane, found->clip,
               clip.trimmedTrailingSilence(std::nullopt, trimMinSilence, trimMinSegment));
}

// Moves a clip within the gap between its neighbours; it can't jump over one. The time is snapped
// first and limited afterwards, so a clip stopped by a neighbour may lie off the grid.
void MultiTrackEngine::moveClip(const kadro::Uuid& trackID, const kadro::Uuid& clipID, double toStartTime) {
    if (!std::isfinite(toStartTime)) return;
    const auto& lanes = tracks();
    const auto lane =
        std::find_if(lanes.begin(), lanes.end(), [&](const Track& t) { return t.id == trackID; });
    if (lane == lanes.end()) return;
    const auto& clips = lane->clips;
    const auto clip =
        std::find_if(clips.begin(), clips.end(), [&](const TrackClip& c) { return c.id == clipID; });
    if (clip == clips.end()) return;
    const auto at = std::size_t(clip - clips.begin());
    const double lower = previousEnd(clips, at);
    // With the previous clip ending at 4, the next starting at 10 and a duration of 3, the start
    // stays within 4 and 7: a request for 9 gives 7, one for 2 gives 4. If the gap is too short,
    // the upper limit is raised to the lower one and the clip begins at the previous end. Without
    // a next clip the limit is infinite.
    const double upper = std::max(nextStart(clips, at, clip->startTime) - clip->duration, lower);
    const double wanted = std::max(snapped(toStartTime), lower);
    ++orderVersion_;
    commitClip(std::size_t(lane - lanes.begin()), at, clip->movedTo(std::min(upper, wanted)));
}

void MultiTrackEngine::trimClipStart(const kadro::Uuid& id, double toStartTime) {
    // NaN has to be stopped here, since it compares false with everything and would pass through
    // the maximum below.
    if (!std::isfinite(toStartTime)) return;
    const auto found = findClip(tracks(), id);
    if (!found) return;
    const auto& clips = tracks()[found->lane].clips;
    // The start can't reach back over the previous clip or before 0: if that clip ends at 4, a
    // request for 3 becomes 4.
    const double a = std::max({snapped(toStartTime), previousEnd(clips, found->clip), 0.0});
    commitClip(found->lane, found->clip, clips[found->clip].trimmedStart(a, edgeTrimMinimum));
}

void MultiTrackEngine::trimClipEnd(const kadro::Uuid& id, double toEndTime) {
    if (!std::isfinite(toEndTime)) return;
    const auto found = findClip(tracks(), id);
    if (!found) return;
    const auto& clips = tracks()[found->lane].clips;
    const auto& clip = clips[found->clip];
    // The next clip is looked for from the current end onwards: for a clip ending at 5 with the
    // next one starting at 8, a request for 9 becomes 8. The last clip of a lane has no limit
    // here.
    const double a = std::min(snapped(toEndTime), nextStart(clips, found->clip, clip.endTime()));
    commitClip(found->lane, found->clip, clip.trimmedEnd(a, edgeTrimMinimum));
}

// Lane values are looked up once and repeated for each of its clips; a lane without clips adds
// nothing.
std::vector<ResolvedClip> MultiTrackEngine::resolvedClips() const {
    std::vector<ResolvedClip> out;
    for (const auto& track : tracks()) {
        const auto fader = faderDB().find(track.id);
        // A missing fader entry means 0 dB, which is a gain of 1. Mute and solo are passed on as
        // flags and leave this gain as it is.
        const float volume = fader == faderDB().end() ? 1.0f : FaderLevel::linearGain(fader->second);
        const bool muted = mutedTrackIDs().contains(track.id);
        const bool soloed = soloedTrackIDs().contains(track.id);
        for (const auto& clip : track.clips)
            out.push_back({clip, track.id, track.name, volume, muted, soloed});
    }
    return out;
}

} // namespace norvi::editor
