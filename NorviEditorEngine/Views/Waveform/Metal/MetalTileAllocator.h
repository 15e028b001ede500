#pragma once

#include "NorviEditorEngine/Views/Waveform/Metal/BufferStorage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace norvi::editor {

// Makes tile storages by capacity class and pools freed ones (two per class, 8 MiB in all).
class MetalTileAllocator {
public:
    static constexpr std::int64_t maxPooledPerClass = 2;
    static constexpr std::int64_t maxPooledBytes = 8 * 1024 * 1024;

    // A storage of capacityClass(columnCapacity), the last pooled one of that class when there is one.
    std::shared_ptr<BufferStorage> makeStorage(std::int64_t columnCapacity);
    // Pools a storage nothing uses any more, or drops it when the pool is full.
    void recycle(std::shared_ptr<BufferStorage> storage);

    std::int64_t pooledBytes() const noexcept { return pooledBytes_; }
    std::int64_t allocationCount() const noexcept { return allocationCount_; }
    std::size_t pooledCount(std::int64_t capacityClass) const;

private:
    std::map<std::int64_t, std::vector<std::shared_ptr<BufferStorage>>> pool_;
    std::int64_t pooledBytes_ = 0;
    std::int64_t allocationCount_ = 0;
};

} // namespace norvi::editor
