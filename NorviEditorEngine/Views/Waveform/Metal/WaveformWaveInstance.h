/*
 * Holds what one lane of wave needs for drawing as a 112-byte record aligned to 16 bytes.
 * Positions and sizes are in points, and the colors travel with the record. The assertions at the
 * end pin the size and the offsets, so a changed field stops the build instead of shifting the
 * bytes.
 */
#pragma once
#include "NorviEditorEngine/Views/Waveform/Metal/ShaderVectors.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace norvi::editor {

// One channel lane of one clip drawn from one tile ("WaveInstance").
struct alignas(16) WaveformWaveInstance {
    // Bits of `flags`.
    static constexpr std::uint32_t hasRMSFlag = 1u << 0;
    // The raster turns the core on only when this bit and hasRMSFlag are both set, so flags of 2
    // alone give a wave without a core.
    static constexpr std::uint32_t fullModeFlag = 1u << 1;

    ShaderFloat2 laneOriginPoints;
    ShaderFloat2 laneSizePoints;
    ShaderFloat4 bodyColor;
    ShaderFloat4 coreColor;
    ShaderFloat4 edgeColor;
    float tileFirstColumn = 0; // for the CPU only
    // With 0.5, a spot 10 points right of the lane's origin falls on column 5.
    float tileColumnsPerPoint = 1;
    float gain = 1;
    float edgeWidthPoints = 0;
    std::uint32_t columnCount = 0;
    std::uint32_t flags = 0;
    ShaderFloat2 cardOriginPoints;
    ShaderFloat2 cardSizePoints;
    float cardCornerRadius = 0;
    // Fills bytes 108 to 111. As a named member it takes part in operator==, so two instances
    // match only if their padding does too.
    float _pad0 = 0;

    // Compares member by member, so an instance whose gain is NaN is unequal even to itself.
    bool operator==(const WaveformWaveInstance&) const = default;
};

static_assert(std::is_standard_layout_v<WaveformWaveInstance>);
static_assert(sizeof(WaveformWaveInstance) == 112 && alignof(WaveformWaveInstance) == 16);
static_assert(offsetof(WaveformWaveInstance, laneOriginPoints) == 0);
static_assert(offsetof(WaveformWaveInstance, laneSizePoints) == 8);
static_assert(offsetof(WaveformWaveInstance, bodyColor) == 16);
static_assert(offsetof(WaveformWaveInstance, coreColor) == 32);
static_assert(offsetof(WaveformWaveInstance, edgeColor) == 48);
static_assert(offsetof(WaveformWaveInstance, tileFirstColumn) == 64);
static_assert(offsetof(WaveformWaveInstance, tileColumnsPerPoint) == 68);
static_assert(offsetof(WaveformWaveInstance, gain) == 72);
static_assert(offsetof(WaveformWaveInstance, edgeWidthPoints) == 76);
static_assert(offsetof(WaveformWaveInstance, columnCount) == 80);
static_assert(offsetof(WaveformWaveInstance, flags) == 84);
static_assert(offsetof(WaveformWaveInstance, cardOriginPoints) == 88);
static_assert(offsetof(WaveformWaveInstance, cardSizePoints) == 96);
static_assert(offsetof(WaveformWaveInstance, cardCornerRadius) == 104);
static_assert(offsetof(WaveformWaveInstance, _pad0) == 108);

} // namespace norvi::editor
