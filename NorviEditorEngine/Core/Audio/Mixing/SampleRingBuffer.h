#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace norvi::editor {

// Single-producer single-consumer ring of float samples with a power-of-two capacity and no locks.
// The indices are running totals that never wrap; a sample's slot is index & mask.
class SampleRingBuffer {
public:
    // The render thread's view of a ring: raw addresses only, no ownership.
    struct RenderView {
        float* storage = nullptr;
        std::atomic<std::int64_t>* writeIndex = nullptr;
        std::atomic<std::int64_t>* readIndex = nullptr;
        std::int64_t mask = 0;
        // Samples the consumer still owes the timeline after an underrun; consumer-only, cleared by reset.
        std::int64_t* skipDebt = nullptr;
    };

    explicit SampleRingBuffer(std::int64_t minimumCapacity);
    SampleRingBuffer(const SampleRingBuffer&) = delete;
    SampleRingBuffer& operator=(const SampleRingBuffer&) = delete;

    std::int64_t capacity() const noexcept { return capacity_; }
    std::int64_t availableToRead() const noexcept;
    std::int64_t availableToWrite() const noexcept { return capacity_ - availableToRead(); }

    // Producer side: copies what fits; returns the samples written.
    std::int64_t write(const float* source, std::int64_t count) noexcept;
    // Consumer side: returns the samples read.
    std::int64_t read(float* destination, std::int64_t count) noexcept;
    // As `read`, then zeroes the rest of `count`.
    std::int64_t readZeroFilled(float* destination, std::int64_t count) noexcept;

    RenderView renderView() noexcept;
    static void render(const RenderView& view, float* destination, std::int64_t count) noexcept;

    // Empties the ring. Only while the consumer does not touch it.
    void reset() noexcept;

    static std::int64_t capacityFor(std::int64_t minimumCapacity) noexcept;

private:
    std::unique_ptr<float[]> storage_;
    std::int64_t mask_;
    std::atomic<std::int64_t> writeIndex_{0};
    std::atomic<std::int64_t> readIndex_{0};
    std::int64_t skipDebt_ = 0;
    std::int64_t capacity_;
};

} // namespace norvi::editor
