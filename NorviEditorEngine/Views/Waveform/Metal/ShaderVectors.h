#pragma once
// The vector types of the overlay's records: two floats in 8 bytes, four floats in 16 bytes at a
// 16-byte boundary. Here no shader reads them: the CPU raster (WaveformWaveRaster) does.

namespace norvi::editor {

struct ShaderFloat2 {
    float x = 0;
    float y = 0;
    bool operator==(const ShaderFloat2&) const = default;
};

struct alignas(16) ShaderFloat4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    bool operator==(const ShaderFloat4&) const = default;
};

static_assert(sizeof(ShaderFloat2) == 8 && alignof(ShaderFloat2) == 4);
static_assert(sizeof(ShaderFloat4) == 16 && alignof(ShaderFloat4) == 16);

} // namespace norvi::editor
