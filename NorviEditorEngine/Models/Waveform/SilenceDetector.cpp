/*
 * Finds the stretches of a channel that are loud enough to count as sound. The pyramid overload
 * turns the finest level into one amplitude per bin, picks a threshold if none is given and passes
 * both to the amplitude overload. That one collects runs of loud bins, joins those separated by
 * short gaps, drops what is still too short and converts the rest to seconds.
 */
#include "NorviEditorEngine/Models/Waveform/SilenceDetector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace norvi::editor {
namespace {

// A duration in whole bins, halves away from zero, at least 1.
std::int64_t binsAtLeastOne(double seconds, double binDuration) {
    const double bins = std::round(seconds / binDuration);
    // With bins of 0.03 s, 0.1 s rounds to 3 bins, while 0 or NaN gives 1. The cap keeps huge
    // values within the integer's range before the conversion.
    return bins >= 1 ? std::int64_t(std::min(bins, 9e18)) : 1;
}

// A half-open range of bins: end is the first bin after the run.
struct Run {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

} // namespace

std::vector<SilenceDetector::Segment> SilenceDetector::segments(const std::vector<float>& amplitudes,
                                                                double binDuration, float threshold,
                                                                double minSilence, double minSegment) {
    if (amplitudes.empty() || !(binDuration > 0)) return {};
    const std::int64_t minGap = binsAtLeastOne(minSilence, binDuration);
    const std::int64_t minLength = binsAtLeastOne(minSegment, binDuration);

    std::vector<Run> runs;
    const auto n = std::int64_t(amplitudes.size());
    for (std::int64_t i = 0; i < n;) {
        // Negated so that a NaN amplitude counts as silence.
        if (!(amplitudes[std::size_t(i)] >= threshold)) {
            ++i;
            continue;
        }
        Run run{i, i};
        while (run.end < n && amplitudes[std::size_t(run.end)] >= threshold) ++run.end;
        i = run.end;
        // With a minimum gap of 3 bins, runs 0-4 and 6-9 are 2 apart and become 0-9. Joining comes
        // before the length filter, so short bursts close together can survive as one segment.
        if (!runs.empty() && run.first - runs.back().end < minGap) runs.back().end = run.end;
        else runs.push_back(run);
    }

    std::vector<Segment> out;
    for (const Run& run : runs)
        if (run.end - run.first >= minLength)
            out.push_back({double(run.first) * binDuration, double(run.end) * binDuration});
    return out;
}

std::vector<SilenceDetector::Segment> SilenceDetector::segments(const PeakPyramid& in, double sampleRate,
                                                                std::optional<float> threshold, double minSilence,
                                                                double minSegment) {
    if (in.levelCount() == 0 || !(sampleRate > 0)) return {};
    const Level& finest = in.levels().front();
    std::vector<float> levels(finest.mins.size());
    // A bin's amplitude is its furthest distance from zero, so a strong negative swing counts as
    // much as a positive one.
    for (std::size_t k = 0; k < levels.size(); ++k) levels[k] = std::max(std::abs(finest.mins[k]), std::abs(finest.maxs[k]));
    const float loudest = levels.empty() ? 0.0f : *std::max_element(levels.begin(), levels.end());
    const float limit = threshold ? *threshold : adaptiveThreshold(loudest, 0.1f, 0.01f);
    // The bin duration follows from the rate: 480 samples at 48000 last 0.01 s.
    return segments(levels, double(finest.binSize) / sampleRate, limit, minSilence, minSegment);
}

// With ratio 0.1 and floor 0.01, a peak of 0.5 gives 0.05, while a peak of 0.05 gives 0.005 and is
// raised to 0.01. The floor keeps near-silent audio from setting a threshold close to zero.
float SilenceDetector::adaptiveThreshold(float forPeak, float ratio, float floor) {
    const float product = forPeak * ratio;
    if (std::isnan(product)) return floor;
    return std::max(floor, product);
}

} // namespace norvi::editor
