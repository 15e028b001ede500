#include "KadroShared/Core/Utils/FrameRate.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kadro {
namespace {

// Every way a rate is written meets one exact rate: the session's table (30000/1001 as a double), the
// AAF's three-decimal text; drop frame never changes it, except through an AAF's nominal count.
TEST(FrameRate, OneRuleForEveryWrittenRate) {
    struct Case {
        double fps;
        bool drop;
        std::optional<FrameRate> rate;
    };
    const Case cases[] = {
        {23.976, false, FrameRate{24, 24000, 1001, false}},
        {24000.0 / 1001, false, FrameRate{24, 24000, 1001, false}},
        {24, false, FrameRate{24, 24, 1, false}},
        {25, false, FrameRate{25, 25, 1, false}},
        {29.97, false, FrameRate{30, 30000, 1001, false}},
        {29.97, true, FrameRate{30, 30000, 1001, true}},
        {30000.0 / 1001, true, FrameRate{30, 30000, 1001, true}},
        {30, false, FrameRate{30, 30, 1, false}},
        {30, true, FrameRate{30, 30, 1, true}}, // a session's 30 Drop runs at 30
        {5, false, FrameRate{5, 5, 1, false}},  // below 10 fps the nearer rate wins
        {59.94, true, FrameRate{60, 60000, 1001, true}},
        {47.952, false, FrameRate{48, 48000, 1001, false}},
        {119.88, false, FrameRate{120, 120000, 1001, false}},
        {25, true, FrameRate{25, 25, 1, false}}, // no drop-frame numbering at 25
        {24.5, false, FrameRate{25, 24500, 1000, false}},
        {23.995, false, FrameRate{24, 24, 1, false}}, // 0.01 is the one tolerance
        {23.99, false, FrameRate{24, 23990, 1000, false}},
        {0.5, false, FrameRate{1, 500, 1000, false}},
        {0.4, false, std::nullopt},
        {std::nan(""), false, std::nullopt},
        {std::numeric_limits<double>::infinity(), false, std::nullopt},
        {2e6, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameRate::of(c.fps, c.drop), c.rate) << c.fps << (c.drop ? " DF" : "");
    // An AAF's timecode counts nominal frames: 30 with drop frame is 29.97.
    EXPECT_EQ(FrameRate::ofNominal(30, true), (FrameRate{30, 30000, 1001, true}));
    EXPECT_EQ(FrameRate::ofNominal(60, true), (FrameRate{60, 60000, 1001, true}));
    EXPECT_EQ(FrameRate::ofNominal(30, false), (FrameRate{30, 30, 1, false}));
    EXPECT_EQ(FrameRate::ofNominal(25, true), (FrameRate{25, 25, 1, false}));
    EXPECT_EQ(FrameRate::ofNominal(29.97, true), (FrameRate{30, 30000, 1001, true}));
    EXPECT_EQ(FrameRate::orDefault(0), FrameRate{});
    EXPECT_DOUBLE_EQ(FrameRate::orDefault(29.97).value(), 30000.0 / 1001);
}

// Two roundings of a frame's start, both exact: labels start at the nearest sample, the host places
// material at the first sample at or after the frame's exact start. Frame 2 at 29.97 and 48 kHz begins
// at 3203.2 samples.
TEST(FrameRate, FramesStartAtTheNearestSampleAndArePlacedAtTheNextOne) {
    struct Case {
        double fps;
        bool drop;
        std::int64_t frame;
        std::int64_t nearest, placed;
    };
    const Case cases[] = {
        {23.976, false, 2, 4004, 4004},
        {24, false, 2, 4000, 4000},
        {25, false, 2, 3840, 3840},
        {29.97, false, 2, 3203, 3204},
        {29.97, true, 107892, 172799827, 172799828},
        {59.94, true, 3, 2402, 2403},
        {29.97, false, 3, 4805, 4805},
        {29.97, false, 1, 1602, 1602},
    };
    for (const auto& c : cases) {
        const auto rate = *FrameRate::of(c.fps, c.drop);
        EXPECT_EQ(TimecodeClock::firstSample(c.frame, 48000, rate), c.nearest)
            << c.fps << " frame " << c.frame;
        EXPECT_EQ(TimecodeClock::placedSample(c.frame, 48000, rate), c.placed)
            << c.fps << " frame " << c.frame;
    }
    EXPECT_EQ(TimecodeClock::placedSample(-2, 48000, *FrameRate::of(29.97)), -3203) << "toward later samples";
    EXPECT_EQ(
        TimecodeClock::placedSample(std::numeric_limits<std::int64_t>::max(), 192000, *FrameRate::of(23.976)),
        std::numeric_limits<std::int64_t>::max());
}

} // namespace
} // namespace kadro
