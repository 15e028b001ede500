#pragma once
// The overlay benchmarks' waveform: `seconds` of 48 kHz audio in bins of 256 frames, a decaying burst
// every half second; channel 1 quieter.
#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace norvi::editor::bench {

inline PeakPyramid burstPeaks(double seconds, int channel) {
    const auto bins = std::size_t(48000 * seconds / 256);
    std::vector<float> mins(bins), maxs(bins), rms(bins);
    for (std::size_t b = 0; b < bins; ++b) {
        const double t = double(b * 256) / 48000;
        const float level = float(0.8 * std::exp(-6 * std::fmod(t, 0.5)) * (channel ? 0.7 : 1.0) + 0.02);
        mins[b] = -level;
        maxs[b] = level * 0.95f;
        rms[b] = level * 0.5f;
    }
    return PeakPyramid(mins, maxs, rms, 256);
}

} // namespace norvi::editor::bench
