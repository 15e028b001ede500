/*
 * Works out how loud each lane gets and keeps the stored levels in step with the lane list. A
 * refresh matches old and new lanes by id, scans peak data again only where a lane's clips read
 * something else, and drops the levels of lanes that are gone. The old list passed in must be the
 * one the stored levels were last refreshed from.
 */
#include "NorviEditorEngine/Core/Engine/LanePeaks.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <limits>

namespace norvi::editor {

float LanePeaks::of(const Track& track) {
    float peak = 0;
    for (const auto& clip : track.clips) {
        const double rate = clip.model.sampleRate;
        // Seconds become sample positions: a 2 s clip starting 0.5 s into a 44100 Hz source covers
        // samples 22050 to 110250.
        const auto start = std::int64_t(clip.sourceStart * rate);
        const auto length = std::int64_t(clip.duration * rate);
        if (length <= 0) continue;
        const std::int64_t end =
            kadro::checkedAdd(start, length).value_or(std::numeric_limits<std::int64_t>::max());
        // The lowest value is negated so that troughs count as much as crests: a maximum of 0.3
        // and a minimum of -0.8 give 0.8.
        for (const auto& pyramid : clip.model.pyramids)
            if (const auto p = pyramid.peakInSampleRange(start, end))
                peak = std::max({peak, p->max, -p->min});
    }
    return peak;
}

namespace {

// Whether two versions of a lane read the same peak: the same windows of the same peak data.
bool samePeakSource(const Track& a, const Track& b) {
    return std::equal(a.clips.begin(), a.clips.end(), b.clips.begin(), b.clips.end(),
                      [](const TrackClip& x, const TrackClip& y) {
                          // The clip's place on the timeline is left out, so moving a clip costs
                          // no new scan.
                          return x.sourceStart == y.sourceStart && x.duration == y.duration &&
                                 x.model.sampleRate == y.model.sampleRate &&
                                 std::equal(x.model.pyramids.begin(), x.model.pyramids.end(),
                                            y.model.pyramids.begin(), y.model.pyramids.end(),
                                            [](const PeakPyramid& p, const PeakPyramid& q) {
                                                return p.sharesStorageWith(q);
                                            });
                      });
}

} // namespace

void LanePeaks::refresh(const std::vector<Track>& before, const std::vector<Track>& after) {
    std::unordered_map<kadro::Uuid, const Track*> previous;
    previous.reserve(before.size());
    for (const auto& track : before)
        previous.emplace(track.id, &track);
    for (const auto& track : after) {
        const auto found = previous.find(track.id);
        // A level erased or cleared in the meantime is worked out again even if the clips are the
        // same.
        const bool unchanged =
            found != previous.end() && levels_.contains(track.id) && samePeakSource(*found->second, track);
        // Matched lanes leave the map, so what remains after the loop is the removed lanes.
        if (found != previous.end()) previous.erase(found);
        if (unchanged) continue;
        levels_[track.id] = of(track);
        ++computed_;
    }
    for (const auto& [id, gone] : previous)
        levels_.erase(id);
}

} // namespace norvi::editor
