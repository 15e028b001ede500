#pragma once
#include "NorviEditorEngine/Models/Track/WaveformPeak.h"
#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"

#include <QPainterPath>

#include <cstdint>
#include <vector>

namespace norvi::editor {

// The CPU side of waveform drawing: a pyramid reduced to one value per drawn column, and columns
// turned into the closed outline of a waveform (y grows downwards; +1 is the top).
class WaveformPath {
public:
    // Along the column maxima from left to right, back along the minima, closed; empty for no columns.
    static QPainterPath path(const std::vector<WaveformPeak>& columns, double startX, double height, double gain);

    // The largest magnitude of the coarsest level; 0 without levels or bins.
    static float peakAmplitude(const PeakPyramid& of);
    // The largest magnitude over startSample ..< startSample + sampleCount (end saturating); 0 for none.
    static float peakAmplitude(const PeakPyramid& of, std::int64_t startSample, std::int64_t sampleCount);

    // One min/max column per drawn column, from the level that matches the zoom; stops at the level's end.
    static std::vector<WaveformPeak> columns(const PeakPyramid& from, double samplesPerPixel, std::int64_t startColumn,
                                             std::int64_t width);
    // Per column (-r, r) with r the RMS of the column's bins; empty without RMS.
    static std::vector<WaveformPeak> rmsBand(const PeakPyramid& from, double samplesPerPixel, std::int64_t startColumn,
                                             std::int64_t width);
    // Per column the RMS of its bins; empty without RMS.
    static std::vector<float> rmsColumns(const PeakPyramid& from, double samplesPerPixel, std::int64_t startColumn,
                                         std::int64_t width);
};

} // namespace norvi::editor
