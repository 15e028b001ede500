/*
 * Hands out tile storages by capacity class, taking from the pool before allocating. pooledBytes_
 * follows each push and pop, so it matches what the pool holds.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/MetalTileAllocator.h"

#include "NorviEditorEngine/Views/Waveform/Metal/WaveformTilePolicy.h"

namespace norvi::editor {

std::shared_ptr<BufferStorage> MetalTileAllocator::makeStorage(std::int64_t columnCapacity) {
    const std::int64_t capacity = WaveformTilePolicy::capacityClass(columnCapacity);
    if (auto found = pool_.find(capacity); found != pool_.end() && !found->second.empty()) {
        auto storage = std::move(found->second.back());
        found->second.pop_back();
        pooledBytes_ -= storage->byteSize();
        return storage;
    }
    // Counts new storages only; one taken from the pool leaves it unchanged.
    ++allocationCount_;
    return std::make_shared<BufferStorage>(capacity);
}

void MetalTileAllocator::recycle(std::shared_ptr<BufferStorage> storage) {
    if (!storage) return;
    // Read before the move below, which empties `storage`.
    const std::int64_t bytes = storage->byteSize();
    if (bytes <= 0) return;
    auto& list = pool_[storage->capacity];
    // A refused storage is not kept: this reference to it ends with the parameter.
    if (std::int64_t(list.size()) >= maxPooledPerClass) return;
    if (pooledBytes_ + bytes > maxPooledBytes) return;
    list.push_back(std::move(storage));
    pooledBytes_ += bytes;
}

std::size_t MetalTileAllocator::pooledCount(std::int64_t capacityClass) const {
    auto found = pool_.find(capacityClass);
    return found == pool_.end() ? 0 : found->second.size();
}

} // namespace norvi::editor
