#include "NorviEditorEngine/Views/Waveform/Metal/MetalTileAllocator.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColumnReduction.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformTilePolicy.h"

#include <gtest/gtest.h>

using namespace norvi::editor;

namespace {

// Bins of one frame whose value is the frame index (min = max = i); RMS i / 2 when asked.
PeakPyramid indexed(int frames, bool rms) {
    std::vector<float> v, r;
    for (int i = 0; i < frames; ++i) {
        v.push_back(float(i));
        r.push_back(float(i) / 2);
    }
    return PeakPyramid(v, v, rms ? r : std::vector<float>{}, 1);
}

} // namespace

TEST(WaveformTileStorage, CapacityClasses) {
    for (auto [n, c] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {65, 128}, {1000, 1024}})
        EXPECT_EQ(WaveformTilePolicy::capacityClass(n), c) << n;
}

TEST(WaveformTileStorage, ColumnReduction) {
    const auto pyramid = indexed(4096, true);
    const kadro::Uuid id = kadro::Uuid::random();
    // Offset 1 000 at 256 frames per column: k0 = 3, column 0 is frames 768 ... 1 023.
    auto columns = WaveformColumnReduction::columns({id, 0, 0, 2, 256}, pyramid, 1000, true);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].min, 768);
    EXPECT_EQ(columns[0].max, 1023);
    EXPECT_EQ(columns[1].min, 1024);
    EXPECT_GT(columns[0].rms, 384);
    // Past the end: shorter, then empty; no columns, no zoom or no levels: empty.
    EXPECT_EQ(WaveformColumnReduction::columns({id, 0, 10, 10, 256}, pyramid, 0, false).size(), 6u);
    EXPECT_TRUE(WaveformColumnReduction::columns({id, 0, 16, 4, 256}, pyramid, 0, false).empty());
    EXPECT_TRUE(WaveformColumnReduction::columns({id, 0, 0, 0, 256}, pyramid, 0, false).empty());
    EXPECT_TRUE(WaveformColumnReduction::columns({id, 0, 0, 4, 0}, pyramid, 0, false).empty());
    EXPECT_TRUE(WaveformColumnReduction::columns({id, 0, 0, 4, -2}, pyramid, 0, false).empty());
    EXPECT_TRUE(WaveformColumnReduction::columns({id, 0, 0, 4, 256}, PeakPyramid(), 0, false).empty());
    // RMS only when asked and present.
    for (auto c : WaveformColumnReduction::columns({id, 0, 1, 4, 256}, indexed(4096, false), 0, true))
        EXPECT_EQ(c.rms, 0);
    for (auto c : WaveformColumnReduction::columns({id, 0, 1, 4, 256}, pyramid, 0, false))
        EXPECT_EQ(c.rms, 0);
    // Finer than a bin: neighbours repeat the bin.
    const auto fine = WaveformColumnReduction::columns({id, 0, 0, 4, 0.5}, pyramid, 0, false);
    ASSERT_EQ(fine.size(), 4u);
    EXPECT_EQ(fine[0], fine[1]);
}

TEST(WaveformTileStorage, PoolLimitsAndReuse) {
    MetalTileAllocator allocator;
    auto storage = allocator.makeStorage(100);
    EXPECT_EQ(storage->capacity, 128);
    const auto* block = storage->pointer;
    allocator.recycle(storage);
    storage.reset();
    auto again = allocator.makeStorage(65);
    EXPECT_EQ(again->pointer, block);
    EXPECT_EQ(allocator.allocationCount(), 1);
    EXPECT_EQ(allocator.pooledBytes(), 0);

    for (int i = 0; i < 3; ++i)
        allocator.recycle(allocator.makeStorage(64));
    allocator.recycle(std::make_shared<BufferStorage>(64));
    allocator.recycle(std::make_shared<BufferStorage>(64));
    EXPECT_EQ(allocator.pooledCount(64), 2u); // a third one is dropped

    // 8 MiB in all: a class of 512 Ki columns (6 MiB) fits once, a second large class does not.
    allocator.recycle(std::make_shared<BufferStorage>(512 * 1024));
    const auto before = allocator.pooledBytes();
    allocator.recycle(std::make_shared<BufferStorage>(256 * 1024));
    EXPECT_EQ(allocator.pooledBytes(), before);
    EXPECT_LE(allocator.pooledBytes(), MetalTileAllocator::maxPooledBytes);
}
