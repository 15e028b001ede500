/*
 * Fixes the 48-byte layout of one card record, with compile-time checks that stop the build if a
 * field moves.
 */
#pragma once
#include "NorviEditorEngine/Views/Waveform/Metal/ShaderVectors.h"

#include <cstddef>
#include <type_traits>

namespace norvi::editor {

// One clip card body ("CardInstance"), document points, premultiplied sRGB fill.
struct alignas(16) WaveformCardInstance {
    ShaderFloat2 originPoints;
    ShaderFloat2 sizePoints;
    // Needs a 16-byte boundary; the two float pairs before it fill exactly 16 bytes, so no hidden
    // gap arises.
    ShaderFloat4 fillColor;
    float cornerRadius = 0;
    // The three pads name bytes 36 to 47. The defaulted comparison reads them too, so they should
    // stay 0.
    float _pad0 = 0;
    float _pad1 = 0;
    float _pad2 = 0;

    bool operator==(const WaveformCardInstance&) const = default;
};

static_assert(std::is_standard_layout_v<WaveformCardInstance>);
static_assert(sizeof(WaveformCardInstance) == 48 && alignof(WaveformCardInstance) == 16);
static_assert(offsetof(WaveformCardInstance, originPoints) == 0);
static_assert(offsetof(WaveformCardInstance, sizePoints) == 8);
static_assert(offsetof(WaveformCardInstance, fillColor) == 16);
static_assert(offsetof(WaveformCardInstance, cornerRadius) == 32);
static_assert(offsetof(WaveformCardInstance, _pad0) == 36);
static_assert(offsetof(WaveformCardInstance, _pad1) == 40);
static_assert(offsetof(WaveformCardInstance, _pad2) == 44);

} // namespace norvi::editor
