/*
 * Builds the coarser levels of a peak summary by repeatedly halving the base bins, then answers
 * peak queries from them. Bin i of one level covers bins 2i and 2i + 1 of the level below, and the
 * range query relies on this to swap runs of fine bins for single coarse ones. The levels sit
 * behind a shared pointer to constant data, so copies are cheap and nothing changes after
 * construction. Hashing goes through the stored values to agree with equality.
 */
#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace norvi::editor {
namespace {

// Pairs of one level combined into the next; an odd last value is carried up unchanged.
template <class Combine> std::vector<float> halve(const std::vector<float>& values, Combine combine) {
    // Rounding up keeps the odd last value: five values become three.
    const std::size_t n = values.size();
    std::vector<float> out((n + 1) / 2);
    for (std::size_t i = 0; i < n / 2; ++i) out[i] = combine(values[2 * i], values[2 * i + 1]);
    if (n % 2) out.back() = values.back();
    return out;
}

// The RMS values are combined through their squares, as averaging them directly would understate
// the louder bin. Both bins weigh the same, even if the last one covers fewer samples. An absent
// RMS stays absent on each level.
Level nextLevel(const Level& previous) {
    Level next;
    next.binSize = previous.binSize * 2;
    next.mins = halve(previous.mins, [](float a, float b) { return std::min(a, b); });
    next.maxs = halve(previous.maxs, [](float a, float b) { return std::max(a, b); });
    if (!previous.rms.empty())
        next.rms = halve(previous.rms, [](float a, float b) { return std::sqrt((a * a + b * b) * 0.5f); });
    return next;
}

// A base of 5 bins yields levels of 5, 3, 2 and 1. An empty base still yields one level, with no
// bins.
std::vector<Level> buildLevels(Level base) {
    std::vector<Level> levels;
    levels.push_back(std::move(base));
    while (levels.back().mins.size() >= 2) levels.push_back(nextLevel(levels.back()));
    return levels;
}

// Rounds up for a non-negative a and a positive b, so 75 / 10 gives 8. Testing the remainder
// avoids the overflow that adding b - 1 first could cause.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

// Folds a float into a hash with +0 and -0 alike.
void mix(std::size_t& seed, float value) {
    // The two zeros compare equal, so they must hash equally.
    const float v = value == 0 ? 0.0f : value;
    seed ^= std::hash<float>{}(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

// Points at an empty list and not at null, because the accessors dereference levels_ without a
// check.
PeakPyramid::PeakPyramid() : levels_(std::make_shared<const std::vector<Level>>()) {}

PeakPyramid::PeakPyramid(std::vector<float> baseMins, std::vector<float> baseMaxs, std::vector<float> baseRMS,
                         std::int64_t baseBinSize)
    : levels_(std::make_shared<const std::vector<Level>>(
          buildLevels(Level{std::move(baseMins), std::move(baseMaxs), std::move(baseRMS), baseBinSize}))) {}

// Nothing is verified here: peakInSampleRange expects each level to have half the bins of the one
// before.
PeakPyramid::PeakPyramid(std::vector<Level> levels)
    : levels_(std::make_shared<const std::vector<Level>>(std::move(levels))) {}

// Level and bin must both exist; neither is checked.
WaveformPeak PeakPyramid::peak(std::int64_t level, std::int64_t bin) const {
    const Level& l = at(level);
    return {l.mins[std::size_t(bin)], l.maxs[std::size_t(bin)]};
}

// Requires RMS values on that level, which hasRMS tells for the base level.
float PeakPyramid::rms(std::int64_t level, std::int64_t bin) const { return at(level).rms[std::size_t(bin)]; }

// Works in whole base bins, so the samples are widened outwards to bin borders. With bins of 10
// samples, 25 to 75 becomes bins 2 to 8; the walk then reads bin 1 of level 1 (base bins 2-3) and
// bin 1 of level 2 (base bins 4-7), two reads in place of six.
std::optional<WaveformPeak> PeakPyramid::peakInSampleRange(std::int64_t lower, std::int64_t upper) const {
    if (lower >= upper || levels_->empty()) return std::nullopt;
    const std::int64_t b = binSize(0);
    const std::int64_t n = binCount(0);
    if (b <= 0 || n == 0) return std::nullopt;
    if (lower < 1) lower = 0;
    if (upper < 1) return std::nullopt;
    const std::int64_t s = lower / b;
    const std::int64_t e = std::min(n, ceilDiv(upper, b));
    // Also catches a range that begins past the last bin.
    if (s >= e) return std::nullopt;

    // Inverted limits, to be replaced by the first bin read; s < e ensures that the loop runs at
    // least once.
    WaveformPeak result{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    const std::int64_t top = levelCount() - 1;
    for (std::int64_t g = s; g < e;) {
        std::int64_t k = 0;
        for (std::int64_t l = 1; l <= top; ++l) {
            const std::int64_t step = std::int64_t(1) << l;
            // Level l can be used only if g is aligned to its bin and that bin ends within the
            // range; otherwise samples outside the range would leak into the peak. Once one level
            // fails, the coarser ones are not tried.
            if (g % step != 0 || g + step > e || (g >> l) >= binCount(l)) break;
            k = l;
        }
        const Level& level = at(k);
        const auto bin = std::size_t(g >> k);
        result.min = std::min(result.min, level.mins[bin]);
        result.max = std::max(result.max, level.maxs[bin]);
        g += std::int64_t(1) << k;
    }
    return result;
}

std::int64_t PeakPyramid::level(double forSamplesPerPixel) const noexcept {
    if (levels_->empty()) return 0;
    const double b = double(binSize(0));
    if (!(forSamplesPerPixel > b)) return 0;
    const std::int64_t last = levelCount() - 1;
    // Each level doubles the bin size, hence the logarithm. With base bins of 256 and 1500 samples
    // per pixel, log2(5.86) rounds down to level 2, whose bins hold 1024.
    const double k = std::floor(std::log2(forSamplesPerPixel / b));
    // Comes before the integer conversion, which would be undefined for infinity.
    if (!(k < double(last))) return last;
    return std::max<std::int64_t>(0, std::int64_t(k));
}

} // namespace norvi::editor

std::size_t std::hash<norvi::editor::Level>::operator()(const norvi::editor::Level& level) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(level.binSize);
    for (const auto* values : {&level.mins, &level.maxs, &level.rms}) {
        // Mixing in each length separates the three arrays, so the same values divided differently
        // among them tend to hash differently.
        seed ^= values->size() + (seed << 6);
        for (float v : *values) norvi::editor::mix(seed, v);
    }
    return seed;
}

// Hashes contents and not the shared pointer, since pyramids built separately from equal levels
// compare equal. The cost grows with the number of stored values.
std::size_t std::hash<norvi::editor::PeakPyramid>::operator()(const norvi::editor::PeakPyramid& pyramid) const noexcept {
    std::size_t seed = pyramid.levels().size();
    for (const auto& level : pyramid.levels()) seed ^= std::hash<norvi::editor::Level>{}(level) + (seed << 6) + (seed >> 2);
    return seed;
}
