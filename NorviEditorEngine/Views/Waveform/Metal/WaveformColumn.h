#pragma once
#include <cstddef>
#include <type_traits>

namespace norvi::editor {

// One column of a waveform tile, packed at a 12-byte stride (read by the CPU raster as three floats).
struct WaveformColumn {
    float min = 0;
    float max = 0;
    float rms = 0; // 0 where the tile was built without RMS

    bool operator==(const WaveformColumn&) const = default;
};

static_assert(std::is_standard_layout_v<WaveformColumn>);
static_assert(sizeof(WaveformColumn) == 12 && alignof(WaveformColumn) == 4);
static_assert(offsetof(WaveformColumn, min) == 0);
static_assert(offsetof(WaveformColumn, max) == 4);
static_assert(offsetof(WaveformColumn, rms) == 8);

} // namespace norvi::editor
