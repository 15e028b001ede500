/*
 * Turns one pyramid level into the min, max and optional RMS columns of a tile. The level is
 * picked from the zoom, and each column then folds the bins that its frames fall in, until the
 * columns or the bins run out.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColumnReduction.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

std::vector<WaveformColumn> WaveformColumnReduction::columns(const WaveformTileDescriptor& descriptor,
                                                             const PeakPyramid& pyramid,
                                                             std::int64_t sourceSampleOffset,
                                                             bool includeRMS) {
    const std::int64_t n = descriptor.columnCount;
    const double s = descriptor.samplesPerPixel;
    if (n < 1 || !(s > 0) || pyramid.levelCount() == 0) return {};
    const Level& level = pyramid.levels()[std::size_t(pyramid.level(s))];
    const auto bins = std::int64_t(level.mins.size());
    if (bins == 0) return {};
    const double w = double(level.binSize);
    // The clip's start is truncated to a whole column once, so neighbouring tiles of a clip share
    // one column grid.
    const std::int64_t base = std::int64_t(double(sourceSampleOffset) / s) + descriptor.firstColumn;
    const bool rms = includeRMS && pyramid.hasRMS();
    std::vector<WaveformColumn> out;
    out.reserve(std::size_t(n));
    for (std::int64_t k = 0; k < n; ++k) {
        const double a = double(base + k);
        const auto lo = std::int64_t(a * s / w);
        if (lo >= bins) break;
        // A column takes at least one bin, even when it is narrower than a bin. With s = 600 and
        // 256 frames a bin, column 1 takes bins 2 and 3; with s = 100, column 0 still takes bin 0.
        const auto hi = std::min(bins, std::max(lo + 1, std::int64_t((a + 1) * s / w)));
        WaveformColumn column;
        column.min = *std::min_element(level.mins.begin() + lo, level.mins.begin() + hi);
        column.max = *std::max_element(level.maxs.begin() + lo, level.maxs.begin() + hi);
        if (rms) {
            double squares = 0;
            for (auto i = lo; i < hi; ++i)
                squares += double(level.rms[std::size_t(i)]) * level.rms[std::size_t(i)];
            column.rms = float(std::sqrt(squares / double(hi - lo)));
        }
        out.push_back(column);
    }
    return out;
}

} // namespace norvi::editor
