#pragma once

#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColumn.h"

#include <cstdint>
#include <memory>

namespace norvi::editor {

// A tile's column block; the renderer keeps its own reference to `buffer` while a frame reads it.
using TileBuffer = std::shared_ptr<WaveformColumn[]>;

// The storage of one tile: a block of `capacity` columns (a capacity class).
class BufferStorage {
public:
    explicit BufferStorage(std::int64_t capacity)
        : buffer(new WaveformColumn[std::size_t(capacity)]), capacity(capacity), pointer(buffer.get()) {}

    const TileBuffer buffer;
    const std::int64_t capacity;
    WaveformColumn* const pointer;

    std::int64_t byteSize() const noexcept { return capacity * std::int64_t(sizeof(WaveformColumn)); }
};

} // namespace norvi::editor
