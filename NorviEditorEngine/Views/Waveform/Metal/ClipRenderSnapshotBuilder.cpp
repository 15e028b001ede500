/*
 * Turns lanes and their clips into a flat list of snapshots, and offers a hash by which a caller
 * can notice changed placement or colour. The costly part is the peak per channel, so snapshots()
 * pairs each clip with its previous snapshot and channelPeaks() copies the old peaks when window
 * and rate match. Otherwise the window is converted to frames and looked up in each channel's
 * pyramid.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderSnapshotBuilder.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <unordered_map>

namespace norvi::editor {

namespace {

// Folds bytes in one at a time by xor and multiply, so the same values in another order generally
// give another hash.
struct Hasher {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void bytes(const void* data, std::size_t size) {
        auto* p = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i)
            h = (h ^ p[i]) * 0x100000001b3ull;
    }
    void integer(std::uint64_t v) { bytes(&v, sizeof v); }
    void real(double v) { integer(std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); } // +0 and -0 alike
};

// Converts seconds to whole frames, dropping the fraction: 1.5 s at 48000 gives 72000. Casting NaN
// or an out-of-range double to an integer is undefined, so NaN becomes 0 and huge values are
// clamped first.
std::int64_t truncatedFrames(double seconds, double rate) {
    const double v = seconds * rate;
    if (!(v == v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(v);
}

// The larger excursion from zero: a min of -0.8 and a max of 0.5 give 0.8.
float magnitude(float min, float max) {
    return std::max(max, -min);
}

// Scans only the last level of the pyramid; a pyramid without levels or columns counts as silent.
float wholePeak(const PeakPyramid& pyramid) {
    if (pyramid.levelCount() == 0) return 0;
    const Level& top = pyramid.levels().back();
    if (top.mins.empty()) return 0;
    return magnitude(*std::min_element(top.mins.begin(), top.mins.end()),
                     *std::max_element(top.maxs.begin(), top.maxs.end()));
}

} // namespace

std::int64_t ClipRenderSnapshotBuilder::signature(const std::vector<Track>& of) {
    Hasher hasher;
    for (const Track& track : of) {
        hasher.integer(std::uint64_t(track.index));
        hasher.integer(track.category.color);
        for (const TrackClip& clip : track.clips) {
            hasher.bytes(clip.id.bytes().data(), 16);
            hasher.real(clip.startTime);
            hasher.real(clip.duration);
            hasher.real(clip.sourceStart);
        }
    }
    return std::int64_t(hasher.h);
}

// The previous snapshot of a clip is looked for at the same place first: a re-host after a move or
// a trim keeps the clips in order, and the look-up table is built only when a clip is not there.
std::vector<ClipRenderSnapshot>
ClipRenderSnapshotBuilder::snapshots(const std::vector<Track>& from,
                                     const std::vector<ClipRenderSnapshot>& previous) {
    std::unordered_map<kadro::Uuid, const ClipRenderSnapshot*> byID;
    const auto previousOf = [&](const kadro::Uuid& id, std::size_t at) -> const ClipRenderSnapshot* {
        if (at < previous.size() && previous[at].clipID == id) return &previous[at];
        // Filled on the first miss and kept for the rest of the call. Its pointers refer into
        // `previous`, which must not change meanwhile.
        if (byID.empty()) {
            byID.reserve(previous.size());
            for (const auto& snapshot : previous)
                byID[snapshot.clipID] = &snapshot;
        }
        const auto found = byID.find(id);
        return found == byID.end() ? nullptr : found->second;
    };
    std::size_t total = 0;
    for (const Track& track : from)
        total += track.clips.size();
    std::vector<ClipRenderSnapshot> result;
    result.reserve(total);
    for (const Track& track : from) {
        for (const TrackClip& clip : track.clips) {
            // The size of the result so far is the flat index of the clip being built, the place
            // tried first in `previous`.
            const ClipRenderSnapshot* reuse = previousOf(clip.id, result.size());
            result.push_back({clip.id, track.index, clip.startTime, clip.duration, clip.sourceStart,
                              clip.model.sampleRate, clip.model.pyramids, channelPeaks(clip, reuse),
                              track.category.color});
        }
    }
    return result;
}

std::vector<float> ClipRenderSnapshotBuilder::channelPeaks(const TrackClip& clip,
                                                           const ClipRenderSnapshot* reusing) {
    const double rate = clip.model.sampleRate;
    // The times are compared exactly, so even a tiny change of the window computes the peaks
    // again.
    if (reusing && reusing->sourceStart == clip.sourceStart && reusing->duration == clip.duration &&
        reusing->sampleRate == rate)
        return reusing->channelPeaks;
    const std::int64_t start = truncatedFrames(clip.sourceStart, rate);
    const std::int64_t count = truncatedFrames(clip.duration, rate);
    const std::int64_t end = kadro::checkedAdd(start, count).value_or(std::numeric_limits<std::int64_t>::max());
    std::vector<float> peaks;
    peaks.reserve(clip.model.pyramids.size());
    for (const PeakPyramid& pyramid : clip.model.pyramids) {
        // A window shorter than one frame, such as 0.00001 s at 48000, truncates to 0 frames and
        // takes the peak of the whole channel instead.
        if (count <= 0) {
            peaks.push_back(wholePeak(pyramid));
            continue;
        }
        auto peak = pyramid.peakInSampleRange(start, end);
        // A range for which the pyramid returns no peak counts as 0, which keeps one entry per
        // channel.
        peaks.push_back(peak ? magnitude(peak->min, peak->max) : 0.0f);
    }
    return peaks;
}

} // namespace norvi::editor
