/*
 * Reduces a peak pyramid to one value per drawn column and turns such columns into a closed
 * outline. The column functions first choose one level for the zoom and then walk its bins through
 * a shared helper, so min/max columns and RMS columns asked for with the same arguments cover the
 * same bins. Nothing is kept between calls.
 */
#include "NorviEditorEngine/Views/Waveform/WaveformPath.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "NorviEditorEngine/Core/Audio/VectorMath.h"

#include <algorithm>
#include <span>

namespace norvi::editor {
namespace {

// The bins lo ..< hi of a level that one column covers (at least one bin).
struct ColumnBins {
    std::size_t lo = 0;
    std::size_t hi = 0;
};

// Calls `body(bins)` for each column from `startColumn` until the level's bins run out.
template <class Body>
void forEachColumn(std::int64_t binSize, std::size_t binCount, double samplesPerPixel, std::int64_t startColumn,
                   std::int64_t width, Body body) {
    const double b = double(binSize);
    for (std::int64_t i = 0; i < width; ++i) {
        const double column = double(startColumn + i);
        const double first = column * samplesPerPixel / b;
        // Written as a negated comparison so that a NaN position stops the walk too. Only
        // positions below the bin count reach the integer conversion after it.
        if (!(first < double(binCount))) return;
        const auto lo = std::size_t(std::max(0.0, first));
        const double end = (column + 1) * samplesPerPixel / b;
        // Both ends round down, so neighbouring columns meet without sharing a bin: with 100
        // samples per bin and 250 per pixel, column 2 takes bins 5 and 6, column 3 takes 7, 8 and
        // 9. When a bin is wider than a column, lo + 1 keeps one bin and several columns repeat
        // it. The end is compared as a double first, so a huge value is never converted.
        const std::size_t hi = std::min(binCount, std::max(lo + 1, end > double(binCount) ? binCount : std::size_t(std::max(0.0, end))));
        body(ColumnBins{lo, hi});
    }
}

const Level* zoomLevel(const PeakPyramid& pyramid, double samplesPerPixel) {
    if (pyramid.levelCount() == 0) return nullptr;
    const Level& level = pyramid.levels()[std::size_t(pyramid.level(samplesPerPixel))];
    return level.mins.empty() ? nullptr : &level;
}

} // namespace

QPainterPath WaveformPath::path(const std::vector<WaveformPeak>& columns, double startX, double height, double gain) {
    QPainterPath out;
    if (columns.empty()) return out;
    const double mid = height / 2;
    // With height 100 and gain 1, a value of 0.5 lands at 25; gain 2 would put 1.0 at -50, which
    // is held at 0. The inner max keeps the clamp bounds in order for a negative height.
    const auto y = [&](float v) { return std::clamp(mid - double(v) * mid * gain, 0.0, std::max(0.0, height)); };
    out.moveTo(startX, y(columns[0].max));
    for (std::size_t i = 1; i < columns.size(); ++i) out.lineTo(startX + double(i), y(columns[i].max));
    for (std::size_t i = columns.size(); i-- > 0;) out.lineTo(startX + double(i), y(columns[i].min));
    out.closeSubpath();
    return out;
}

float WaveformPath::peakAmplitude(const PeakPyramid& of) {
    if (of.levelCount() == 0) return 0;
    const Level& last = of.levels().back();
    if (last.mins.empty()) return 0;
    // The minimum is negated so that a deep trough counts: -0.8 against a maximum of 0.5 gives
    // 0.8.
    return std::max(vectormath::maximum(last.maxs), -vectormath::minimum(last.mins));
}

float WaveformPath::peakAmplitude(const PeakPyramid& of, std::int64_t startSample, std::int64_t sampleCount) {
    if (sampleCount <= 0) return 0;
    const auto peak = of.peakInSampleRange(startSample, kadro::saturatingAdd(startSample, sampleCount));
    return peak ? std::max(-peak->min, peak->max) : 0;
}

std::vector<WaveformPeak> WaveformPath::columns(const PeakPyramid& from, double samplesPerPixel,
                                                std::int64_t startColumn, std::int64_t width) {
    std::vector<WaveformPeak> out;
    if (width <= 0) return out;
    const Level* level = zoomLevel(from, samplesPerPixel);
    if (!level) return out;
    out.reserve(std::size_t(width));
    const std::span<const float> mins(level->mins), maxs(level->maxs);
    forEachColumn(level->binSize, mins.size(), samplesPerPixel, startColumn, width, [&](ColumnBins bins) {
        out.push_back({vectormath::minimum(mins.subspan(bins.lo, bins.hi - bins.lo)),
                       vectormath::maximum(maxs.subspan(bins.lo, bins.hi - bins.lo))});
    });
    return out;
}

std::vector<float> WaveformPath::rmsColumns(const PeakPyramid& from, double samplesPerPixel, std::int64_t startColumn,
                                            std::int64_t width) {
    std::vector<float> out;
    if (width <= 0 || !from.hasRMS()) return out;
    const Level* level = zoomLevel(from, samplesPerPixel);
    if (!level) return out;
    out.reserve(std::size_t(width));
    const std::span<const float> rms(level->rms);
    // Bins are counted by the minima, so the level needs an RMS value for each of them.
    forEachColumn(level->binSize, level->mins.size(), samplesPerPixel, startColumn, width, [&](ColumnBins bins) {
        out.push_back(vectormath::rootMeanSquare(rms.subspan(bins.lo, bins.hi - bins.lo)));
    });
    return out;
}

std::vector<WaveformPeak> WaveformPath::rmsBand(const PeakPyramid& from, double samplesPerPixel,
                                                std::int64_t startColumn, std::int64_t width) {
    std::vector<WaveformPeak> out;
    for (float r : rmsColumns(from, samplesPerPixel, startColumn, width)) out.push_back({-r, r});
    return out;
}

} // namespace norvi::editor
