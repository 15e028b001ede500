/*
 * Tests a ring buffer of float samples by itself, then as the source of the player's mixing step.
 * Writes and reads return how many samples they moved, which may be fewer than asked for, and the
 * tests follow those counts to check that order survives a full ring, an empty one and the wrap.
 * The same holds for one thread writing while another reads. The last test mixes two rings into
 * one output to see that a lane that ran dry stays in step with the other.
 */
#include "NorviEditorEngine/Core/Audio/Mixing/SampleRingBuffer.h"
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

using norvi::editor::SampleRingBuffer;
using norvi::editor::StreamingMixPlayer;

TEST(SampleRingBuffer, CapacityIsTheNextPowerOfTwoOfAtLeastTwo) {
    // Sizes are rounded up, and powers of two stay as they are: 5 gives 8 and 65536 gives 65536.
    // Zero and negative requests get the minimum of 2.
    const std::vector<std::pair<std::int64_t, std::int64_t>> cases{
        {-4, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 4}, {5, 8}, {65280, 65536}, {65536, 65536}};
    for (const auto& [minimum, capacity] : cases) {
        SampleRingBuffer ring(minimum);
        EXPECT_EQ(ring.capacity(), capacity) << minimum;
        EXPECT_EQ(ring.availableToWrite(), capacity);
    }
}

TEST(SampleRingBuffer, WritesWhatFitsAndReadsAcrossTheWrapInOrder) {
    SampleRingBuffer ring(4);
    const std::vector<float> many(14, 1.0f);
    // Fourteen samples are offered and four accepted; the caller learns from the result what is
    // left over.
    EXPECT_EQ(ring.write(many.data(), 14), 4);
    EXPECT_EQ(ring.availableToWrite(), 0);
    EXPECT_EQ(ring.write(many.data(), 1), 0);
    ring.reset();
    EXPECT_EQ(ring.availableToRead(), 0);
    EXPECT_EQ(ring.availableToWrite(), 4);

    // Six samples pass through four slots, so the data must wrap. After three are written and two
    // read, sample 3 remains and three slots are free, just enough for 4, 5 and 6.
    const float first[] = {1, 2, 3}, second[] = {4, 5, 6};
    float out[4] = {};
    EXPECT_EQ(ring.write(first, 3), 3);
    EXPECT_EQ(ring.read(out, 2), 2);
    EXPECT_EQ(ring.write(second, 3), 3);
    EXPECT_EQ(ring.read(out, 4), 4);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{3, 4, 5, 6}));
}

TEST(SampleRingBuffer, ZeroFilledReadsOfAnEmptyRingGiveSilence) {
    SampleRingBuffer ring(8);
    std::vector<float> out(6, 9.0f);
    // The result counts real samples, here 0, although six zeros were written to `out`.
    EXPECT_EQ(ring.readZeroFilled(out.data(), 6), 0);
    EXPECT_EQ(out, std::vector<float>(6, 0.0f));
    const float two[] = {7, 8};
    ring.write(two, 2);
    std::fill(out.begin(), out.end(), 9.0f);
    // Renders four of the six places: two samples, two zeros. The 9s at the end show that nothing
    // is written past the requested count.
    SampleRingBuffer::render(ring.renderView(), out.data(), 4);
    EXPECT_EQ(out, (std::vector<float>{7, 8, 0, 0, 9, 9}));
}

// Sends 50000 samples through eight slots. As 5 and 8 share no factor, the blocks start at every
// slot in turn and wrap in different places.
TEST(SampleRingBuffer, IndicesGrowFarPastTheCapacityAndStayCorrect) {
    SampleRingBuffer ring(8);
    float next = 0, expected = 0;
    for (int cycle = 0; cycle < 10000; ++cycle) {
        float in[5], out[5];
        for (float& v : in) v = next++;
        ASSERT_EQ(ring.write(in, 5), 5);
        ASSERT_EQ(ring.read(out, 5), 5);
        for (float v : out) ASSERT_EQ(v, expected++);
    }
    EXPECT_EQ(ring.availableToRead(), 0);
}

TEST(SampleRingBuffer, TwoThreadsOnASmallRingKeepOrder) {
    SampleRingBuffer ring(16);
    constexpr int total = 200000;
    std::thread producer([&] {
        float value = 0;
        while (value < total) {
            float block[7];
            const int n = int(std::min<float>(7, total - value));
            for (int i = 0; i < n; ++i) block[i] = value + float(i);
            // Advances by what the ring took, not by the block's length. If 3 of 7 fit, the next
            // block starts at the fourth value, so nothing is lost or repeated.
            value += float(ring.write(block, n));
        }
    });
    std::vector<float> received;
    // Spins until everything has arrived; an empty ring gives n = 0 and inserts nothing. The
    // producer stops at exactly `total`, so the count cannot overshoot.
    while (received.size() < total) {
        float block[5];
        const auto n = ring.read(block, 5);
        received.insert(received.end(), block, block + n);
    }
    producer.join();
    std::vector<float> expected(total);
    std::iota(expected.begin(), expected.end(), 0.0f);
    EXPECT_EQ(received, expected);
}

// Two lanes of one render call: the starved lane is silent for what it misses, the other plays on,
// and the starved one then drops the missed samples so it stays in step with the playhead.
TEST(StreamingMixPlayerLane, AnUnderrunIsSilentForItsLaneOnlyAndSkipsWhatItMissed) {
    SampleRingBuffer full(16), starved(16);
    std::vector<float> ramp(16);
    std::iota(ramp.begin(), ramp.end(), 1.0f);
    full.write(ramp.data(), 16);
    starved.write(ramp.data(), 2);
    std::vector<float> scratch(8), out(8, 0.0f);
    // mixLane adds to `out`, so it starts at zero and both lanes share the scratch space. The gain
    // of 10 tells the lanes apart: the first sample is 1 + 10 * 1 = 11, the third is 3 alone.
    StreamingMixPlayer::mixLane(full.renderView(), 1.0f, scratch.data(), out.data(), 8);
    StreamingMixPlayer::mixLane(starved.renderView(), 10.0f, scratch.data(), out.data(), 8);
    EXPECT_EQ(out, (std::vector<float>{11, 22, 3, 4, 5, 6, 7, 8}));

    // The starved lane's next samples 3..8 arrive late: they are dropped; 9.. play with the other lane.
    starved.write(ramp.data() + 2, 14);
    std::fill(out.begin(), out.end(), 0.0f);
    StreamingMixPlayer::mixLane(full.renderView(), 1.0f, scratch.data(), out.data(), 8);
    StreamingMixPlayer::mixLane(starved.renderView(), 10.0f, scratch.data(), out.data(), 8);
    // Both lanes are at sample 9 again: 9 + 90 = 99, up to 16 + 160 = 176. Had the late samples
    // been played, the first value would be 9 + 30 = 39.
    EXPECT_EQ(out, (std::vector<float>{99, 110, 121, 132, 143, 154, 165, 176}));
    EXPECT_EQ(starved.availableToRead(), 0);
}
