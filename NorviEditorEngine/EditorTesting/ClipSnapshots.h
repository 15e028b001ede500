#pragma once
// Clip snapshots for the waveform overlay's tests and benchmarks.
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderSnapshot.h"

#include <cstdint>

namespace norvi::editor::viewtests {

// A clip with a fresh id on lane `row`, without channels: the caller adds a pyramid and a peak for each.
inline ClipRenderSnapshot clipSnapshot(std::int64_t row, double start, double duration, double sampleRate,
                                       std::uint32_t colorRGB) {
    return {.clipID = kadro::Uuid::random(),
            .row = row,
            .startTime = start,
            .duration = duration,
            .sourceStart = 0,
            .sampleRate = sampleRate,
            .pyramids = {},
            .channelPeaks = {},
            .colorRGB = colorRGB};
}

} // namespace norvi::editor::viewtests
