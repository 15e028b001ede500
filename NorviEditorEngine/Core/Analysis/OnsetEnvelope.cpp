/*
 * Turns peak pyramids into a curve of onset strength, one value per analysis frame. For each
 * track, accumulate writes the clips' levels into a fresh curve, normalisedOnsets keeps the rises
 * of that curve and scales them, and envelope adds the result to a running total.
 * removingLocalMean runs once at the end, on the sum. The overload for a ready amplitude curve
 * enters at normalisedOnsets and skips the pyramids. An empty result stands for bad input,
 * cancellation and silence alike, so callers can't tell these apart.
 */
#include "NorviEditorEngine/Core/Analysis/OnsetEnvelope.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace norvi::editor {
namespace {

// The pyramid level whose bin duration is nearest to `frameSeconds` (the finer on a tie).
std::int64_t levelNearest(const PeakPyramid& pyramid, double sampleRate, double frameSeconds) {
    // At 44100 Hz and 0.01 s a frame spans 441 samples, so of the bin sizes 256 and 512 the second
    // wins (71 samples off against 185). Without levels the result is still 0, so the caller has
    // to rule that case out first.
    std::int64_t best = 0;
    double bestDistance = INFINITY;
    for (std::int64_t k = 0; k < pyramid.levelCount(); ++k) {
        const double distance = std::abs(double(pyramid.binSize(k)) / sampleRate - frameSeconds);
        if (distance < bestDistance) best = k, bestDistance = distance;
    }
    return best;
}

// The level of bin k: its RMS when the pyramid has RMS, else its larger magnitude.
float binLevel(const PeakPyramid& pyramid, const Level& level, std::size_t k) {
    if (pyramid.hasRMS()) return level.rms[k];
    return std::max(std::abs(level.mins[k]), std::abs(level.maxs[k]));
}

} // namespace

bool OnsetEnvelope::accumulate(const TrackClip& clip, std::vector<float>& into, double frameRate) {
    const TrackModel& model = clip.model;
    // The negated comparisons also turn away NaN, which would pass a plain test for <= 0.
    if (!(model.sampleRate > 0) || !(clip.duration > 0) || model.pyramids.empty()) return false;
    const PeakPyramid& first = model.pyramids.front();
    if (first.levelCount() == 0) return false;
    const double h = 1.0 / frameRate;
    const std::int64_t chosen = levelNearest(first, model.sampleRate, h);
    const double binDuration = double(first.binSize(chosen)) / model.sampleRate;
    if (!(binDuration > 0)) return false;

    const auto n = std::int64_t(into.size());
    const double clipEnd = clip.startTime + clip.duration;
    const std::int64_t firstFrame = std::max<std::int64_t>(0, kadro::saturatingInt64(std::floor(frameRate * clip.startTime)));
    // Rounding outwards may include one frame too many: a clip ending at 1.255 s gives frame 126
    // at 100 frames per second, which starts at 1.26 s. The overlap test in the loop drops it.
    const std::int64_t lastFrame = std::min(n - 1, kadro::saturatingInt64(std::ceil(frameRate * clipEnd)));
    if (lastFrame < firstFrame) return false;

    bool contributed = false;
    for (const PeakPyramid& pyramid : model.pyramids) {
        if (pyramid.levelCount() == 0) break;
        // The index and binDuration both come from the first pyramid, so the bin arithmetic below
        // presumes that the channels share their bin sizes.
        const Level& level = pyramid.levels()[std::size_t(std::min(chosen, pyramid.levelCount() - 1))];
        if (level.mins.empty()) continue;
        const auto lastBin = std::int64_t(level.mins.size()) - 1;
        for (std::int64_t j = firstFrame; j <= lastFrame; ++j) {
            const double t0 = std::max(clip.startTime, double(j) * h);
            const double t1 = std::min(clipEnd, double(j) * h + h);
            if (!(t1 > t0)) continue;
            // Timeline seconds become source seconds, then bins. With 512-sample bins at 44100 Hz
            // (11.6 ms), frame 3 of an untrimmed clip at time 0 covers 0.03 to 0.04 s, or bins
            // 2.58 to 3.45, so k0 is 2, k1 is 4 and bins 2 and 3 are read. Clamping leaves at
            // least one valid bin.
            const std::int64_t k0 = kadro::saturatingInt64(std::floor((t0 - clip.startTime + clip.sourceStart) / binDuration));
            const std::int64_t k1 = kadro::saturatingInt64(std::ceil((t1 - clip.startTime + clip.sourceStart) / binDuration));
            const std::int64_t lo = std::min<std::int64_t>(lastBin, std::max<std::int64_t>(0, k0));
            const std::int64_t hi = std::min<std::int64_t>(lastBin, std::max<std::int64_t>(lo, k1 - 1));
            // Starting from the stored value makes overlapping clips and channels combine by
            // maximum, not by sum.
            float value = into[std::size_t(j)];
            for (std::int64_t k = lo; k <= hi; ++k) value = std::max(value, binLevel(pyramid, level, std::size_t(k)));
            into[std::size_t(j)] = value;
            contributed = true;
        }
    }
    return contributed;
}

std::optional<std::vector<float>> OnsetEnvelope::normalisedOnsets(const std::vector<float>& fromAmplitude) {
    const std::size_t n = fromAmplitude.size();
    if (n < 2) return std::nullopt;
    // d[0] stays 0 because the first value has no predecessor. For amplitudes 0, 0.1, 0.1, 0.5 the
    // logarithms are 0, 4.62, 4.62, 6.22, the rises 4.62, 0, 1.60 and their mean over all four
    // entries 1.55, giving 0, 2.97, 0, 1.03.
    std::vector<float> d(n, 0.0f);
    float previous = std::log1p(1000.0f * std::max(fromAmplitude[0], 0.0f));
    double sum = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const float c = std::log1p(1000.0f * std::max(fromAmplitude[i], 0.0f));
        d[i] = std::max(0.0f, c - previous);
        sum += d[i];
        previous = c;
    }
    const double mean = sum / double(n);
    // A curve that stays level or only falls has no rise, and dividing by its zero mean must be
    // avoided.
    if (!(mean > 0)) return std::nullopt;
    for (float& v : d) v = float(double(v) / mean);
    return d;
}

std::vector<float> OnsetEnvelope::removingLocalMean(std::vector<float> values, double frameRate) {
    const std::size_t n = values.size();
    if (n < 2) return values;
    const std::int64_t window = kadro::saturatingInt64(frameRate * 1.5);
    const std::int64_t half = (window < 4 ? 3 : window) / 2;
    // Prefix sums give each window's total by one subtraction, so the cost doesn't grow with the
    // window length.
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + double(values[i]);
    std::vector<float> out(n);
    for (std::int64_t j = 0; j < std::int64_t(n); ++j) {
        const std::int64_t lo = std::max<std::int64_t>(0, j - half);
        // hi is exclusive, and the window shrinks at both ends, hence the division by hi - lo.
        // With half = 1 and values 0, 0, 3, 0, index 2 has mean 1 and keeps 2, while index 3 has
        // mean 1.5 and becomes 0.
        const std::int64_t hi = std::min<std::int64_t>(std::int64_t(n), j + half + 1);
        const double mean = (prefix[std::size_t(hi)] - prefix[std::size_t(lo)]) / double(hi - lo);
        out[std::size_t(j)] = float(std::max(0.0, double(values[std::size_t(j)]) - mean));
    }
    return out;
}

std::vector<float> OnsetEnvelope::envelope(const std::vector<Track>& tracks, double duration, double frameRate,
                                           const kadro::CancelToken& cancel) {
    if (!(frameRate > 0) || !(duration > 0) || tracks.empty()) return {};
    const double frames = std::ceil(duration * frameRate);
    // The finiteness test must precede the cast, since converting an infinite double to an integer
    // is undefined.
    if (!(frames > 1) || !std::isfinite(frames)) return {};
    const auto n = std::size_t(frames);
    std::vector<float> total(n, 0.0f);
    int analysed = 0;
    for (const Track& track : tracks) {
        if (cancel.isCancelled()) return {};
        std::vector<float> curve(n, 0.0f);
        bool contributed = false;
        // accumulate stands left of || so that it runs for every clip, even after one has
        // contributed.
        for (const TrackClip& clip : track.clips) contributed = accumulate(clip, curve, frameRate) || contributed;
        if (!contributed) continue;
        const auto onsets = normalisedOnsets(curve);
        if (!onsets) continue;
        for (std::size_t i = 0; i < n; ++i) total[i] += (*onsets)[i];
        ++analysed;
    }
    if (analysed == 0) return {};
    return removingLocalMean(std::move(total), frameRate);
}

std::vector<float> OnsetEnvelope::envelope(const std::vector<float>& fromSamples, double frameRate) {
    if (!(frameRate > 0) || fromSamples.size() < 2) return {};
    auto onsets = normalisedOnsets(fromSamples);
    if (!onsets) return {};
    return removingLocalMean(std::move(*onsets), frameRate);
}

} // namespace norvi::editor

