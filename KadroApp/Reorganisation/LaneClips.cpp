/*
 * Answers length, overlap and order questions about placed clips by looking their IDs up in the
 * clip table. Ends are computed afresh from start and length, so nothing here needs updating when
 * a clip moves.
 */
#include "KadroApp/Reorganisation/LaneClips.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>

namespace kadro {

std::int64_t LaneClips::duration(const EntityID<Clip>& id, const ClipTable& clips) {
    auto it = clips.find(id);
    return it == clips.end() ? 0 : it->second.durationSamples;
}

std::int64_t LaneClips::channelCount(const EntityID<Clip>& id, const ClipTable& clips) {
    auto it = clips.find(id);
    return it == clips.end() ? 1 : it->second.channelCount;
}

const std::string& LaneClips::name(const EntityID<Clip>& id, const ClipTable& clips) {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    auto it = clips.find(id);
    return it == clips.end() ? none : it->second.name;
}

std::int64_t LaneClips::end(const PlacedClip& placed, const ClipTable& clips) {
    return saturatingAdd(placed.startSample, duration(placed.clipID, clips));
}

bool LaneClips::within(std::int64_t a, std::int64_t b, std::int64_t samples) {
    return !CheckedArithmetic::apart(a, b, samples);
}

double LaneClips::seconds(std::int64_t samples, std::int64_t sampleRate) {
    if (sampleRate <= 0) return 0;
    return static_cast<double>(samples) / static_cast<double>(sampleRate);
}

bool LaneClips::collides(const PlacedClip& placed, const std::vector<PlacedClip>& lane,
                         const ClipTable& clips) {
    const std::int64_t start = placed.startSample, stop = end(placed, clips);
    return std::any_of(lane.begin(), lane.end(), [&](const PlacedClip& other) {
        // Both comparisons are strict: a clip starting at 100 does not collide with one covering 0
        // to 100. A zero-length clip at 50 does, but at 0 it does not.
        return other.startSample < stop && start < end(other, clips);
    });
}

void LaneClips::insert(const PlacedClip& placed, std::vector<PlacedClip>& lane) {
    // The binary search needs a lane already sorted by start.
    auto at = std::upper_bound(lane.begin(), lane.end(), placed.startSample,
                               [](std::int64_t start, const PlacedClip& p) { return start < p.startSample; });
    lane.insert(at, placed);
}

} // namespace kadro
