/*
 * Passes float samples from one producer to one consumer through two running totals, whose
 * difference is the fill level. The producer copies samples in and then publishes its total with a
 * release store; the consumer acquires that total, copies out and releases its own to hand the
 * space back. Outside a reset, each side stores just its own index, which is why no lock is
 * needed.
 */
#include "NorviEditorEngine/Core/Audio/Mixing/SampleRingBuffer.h"

#include <algorithm>
#include <bit>

namespace norvi::editor {
namespace {

// Copies `count` samples from the ring starting at running index `from`.
void copyOut(const float* storage, std::int64_t mask, std::int64_t from, float* destination, std::int64_t count) {
    const std::int64_t slot = from & mask;
    // Splits the copy at the end of the storage: with mask 7, from 14 and count 5, the slot is 6,
    // so 2 samples come from the end and 3 from the start.
    const std::int64_t first = std::min(count, mask + 1 - slot);
    std::copy_n(storage + slot, first, destination);
    std::copy_n(storage, count - first, destination + first);
}

} // namespace

// Rounds up to a power of two, as index & mask requires: 5 becomes 8, and anything below 2 becomes
// 2.
std::int64_t SampleRingBuffer::capacityFor(std::int64_t minimumCapacity) noexcept {
    return std::int64_t(std::bit_ceil(std::uint64_t(std::max<std::int64_t>(2, minimumCapacity))));
}

SampleRingBuffer::SampleRingBuffer(std::int64_t minimumCapacity)
    : storage_(new float[std::size_t(capacityFor(minimumCapacity))]()), mask_(capacityFor(minimumCapacity) - 1),
      capacity_(capacityFor(minimumCapacity)) {}

std::int64_t SampleRingBuffer::availableToRead() const noexcept {
    // The read total is loaded first: the write total is loaded later and does not fall behind it,
    // so the difference cannot go negative.
    const auto r = readIndex_.load(std::memory_order_acquire);
    return writeIndex_.load(std::memory_order_acquire) - r;
}

std::int64_t SampleRingBuffer::write(const float* source, std::int64_t count) noexcept {
    const auto w = writeIndex_.load(std::memory_order_acquire);
    const auto r = readIndex_.load(std::memory_order_acquire);
    // A negative count writes nothing. With capacity 8, w 20 and r 14, two samples fit, whatever
    // more is offered.
    const auto n = std::max<std::int64_t>(0, std::min(capacity_ - (w - r), count));
    if (n > 0) {
        const std::int64_t slot = w & mask_;
        const std::int64_t first = std::min(n, capacity_ - slot);
        std::copy_n(source, first, storage_.get() + slot);
        std::copy_n(source + first, n - first, storage_.get());
    }
    writeIndex_.store(w + n, std::memory_order_release);
    return n;
}

std::int64_t SampleRingBuffer::read(float* destination, std::int64_t count) noexcept {
    const auto r = readIndex_.load(std::memory_order_acquire);
    const auto w = writeIndex_.load(std::memory_order_acquire);
    const auto n = std::max<std::int64_t>(0, std::min(w - r, count));
    if (n > 0) copyOut(storage_.get(), mask_, r, destination, n);
    // Stored after the copy; any earlier, the producer could overwrite slots still being read.
    readIndex_.store(r + n, std::memory_order_release);
    return n;
}

std::int64_t SampleRingBuffer::readZeroFilled(float* destination, std::int64_t count) noexcept {
    const auto n = read(destination, count);
    // The max keeps the range valid when count is negative.
    std::fill(destination + n, destination + std::max(n, count), 0.0f);
    return n;
}

SampleRingBuffer::RenderView SampleRingBuffer::renderView() noexcept {
    // The view points into this object, so the ring has to outlive it and stay in place.
    return {storage_.get(), &writeIndex_, &readIndex_, mask_, &skipDebt_};
}

void SampleRingBuffer::render(const RenderView& view, float* destination, std::int64_t count) noexcept {
    const auto r = view.readIndex->load(std::memory_order_acquire);
    const auto w = view.writeIndex->load(std::memory_order_acquire);
    const auto n = std::max<std::int64_t>(0, std::min(w - r, count));
    if (n > 0) copyOut(view.storage, view.mask, r, destination, n);
    std::fill(destination + n, destination + std::max(n, count), 0.0f);
    view.readIndex->store(r + n, std::memory_order_release);
}

void SampleRingBuffer::reset() noexcept {
    readIndex_.store(0, std::memory_order_release);
    writeIndex_.store(0, std::memory_order_release);
    // A leftover debt would make the consumer drop the first samples of the new content.
    skipDebt_ = 0;
}

} // namespace norvi::editor
