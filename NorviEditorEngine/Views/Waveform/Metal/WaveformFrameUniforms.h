#pragma once
#include "NorviEditorEngine/Views/Waveform/Metal/ShaderVectors.h"

#include <cstddef>
#include <type_traits>

namespace norvi::editor {

// Per-frame constants of the overlay ("FrameUniforms"); only the content offset changes on a plain
// scroll. Here plain constants that the CPU painter reads, no GPU uniforms; the layout stays fixed.
struct alignas(16) WaveformFrameUniforms {
    ShaderFloat2 viewportSizePoints;
    ShaderFloat2 contentOffsetPoints;
    float contentsScale = 1;
    float _pad0 = 0;
    float _pad1 = 0;
    float _pad2 = 0;

    bool operator==(const WaveformFrameUniforms&) const = default;
};

static_assert(std::is_standard_layout_v<WaveformFrameUniforms>);
static_assert(sizeof(WaveformFrameUniforms) == 32 && alignof(WaveformFrameUniforms) == 16);
static_assert(offsetof(WaveformFrameUniforms, viewportSizePoints) == 0);
static_assert(offsetof(WaveformFrameUniforms, contentOffsetPoints) == 8);
static_assert(offsetof(WaveformFrameUniforms, contentsScale) == 16);
static_assert(offsetof(WaveformFrameUniforms, _pad0) == 20);
static_assert(offsetof(WaveformFrameUniforms, _pad1) == 24);
static_assert(offsetof(WaveformFrameUniforms, _pad2) == 28);

} // namespace norvi::editor
