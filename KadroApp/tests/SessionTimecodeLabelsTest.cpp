/*
 * Checks how time code labels counted at an AAF's frame rate are restated as the labels a session
 * shows at the same real time. A table drives label(); separate tests cover the whole frame rate
 * used for numbering and the landing of a point some samples after a label. With no session rate,
 * or text that is no label, the input comes back unchanged.
 */
#include "KadroApp/Pipeline/SessionTimecodeLabels.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Rate = MultiAAFPlacementCheck::FrameRate;

struct LabelCase {
    const char* name;
    double aafRate;
    // Empty when the session's rate is unknown; labels then stay at the AAF's rate.
    std::optional<Rate> session;
    const char* label;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class SessionLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(SessionLabels, NameTheSessionFrameAtTheLabelsRealTime) {
    const auto& c = GetParam();
    EXPECT_EQ(SessionTimecodeLabels(FrameRate::of(c.aafRate), c.session).label(c.label), c.expected);
}

// 24-frame labels at 23.976 run 1.001 s per label second: one hour of them is 3603.6 s.
INSTANTIATE_TEST_SUITE_P(
    Rates, SessionLabels,
    ::testing::Values(
        LabelCase{"PulledDown24Into25", 23.976, FrameRate::orDefault(25, false), "01:00:00:00",
                  "01:00:03:15"},
        LabelCase{"ExactPulledDownRateReadsAlike", 24000.0 / 1001, FrameRate::orDefault(25, false),
                  "01:00:00:00", "01:00:03:15"},
        LabelCase{"Whole25Into2997Drop", 25, FrameRate::orDefault(30000.0 / 1001, true), "01:00:00:00",
                  "01:00:00;00"},
        LabelCase{"Whole25Into2997NonDrop", 25, FrameRate::orDefault(30000.0 / 1001, false), "01:00:00:00",
                  "00:59:56:12"},
        LabelCase{"Drop2997Into25", 29.97, FrameRate::orDefault(25, false), "01:00:00;00", "01:00:00:00"},
        LabelCase{"Whole24Into23976", 24, FrameRate::orDefault(24000.0 / 1001, false), "01:00:03:14",
                  "01:00:00:00"},
        LabelCase{"SameRateUnchanged", 25, FrameRate::orDefault(25, false), "10:00:02:00", "10:00:02:00"},
        LabelCase{"NoSessionRateUnchanged", 23.976, std::nullopt, "01:00:00:00", "01:00:00:00"},
        LabelCase{"UnreadableLabelUnchanged", 23.976, FrameRate::orDefault(25, false), "one hour",
                  "one hour"}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST(SessionLabels, NumberFramesAtTheSessionsWholeRate) {
    EXPECT_EQ(
        SessionTimecodeLabels(FrameRate::of(23.976), FrameRate::orDefault(30000.0 / 1001, true)).numbering(),
        30);
    // With no session rate the AAF's own 23.976 is rounded up to 24.
    EXPECT_EQ(SessionTimecodeLabels(FrameRate::of(23.976), std::nullopt).numbering(), 24);
}

// Mapped, a point lands its real time after the mapped label, counted on the session's clock; kept, at the
// real time its own label names.
TEST(SessionLabels, LandingFollowsTheMapping) {
    const SessionTimecodeLabels film(FrameRate::of(24), FrameRate::orDefault(24000.0 / 1001, false));
    // 3600 s at 24000/1001 is 86313.69 frames; the nearest, 86314, reads 00:59:56:10.
    EXPECT_EQ(film.landing("01:00:00:00", 0, 48000, std::nullopt), "00:59:56:10");
    EXPECT_EQ(film.landing("01:00:00:00", 48000 * 60, 48000, std::nullopt), "01:00:56:08");
    EXPECT_EQ(film.landing("01:00:00:00", 0, 48000, "01:00:00:00"), "01:00:00:00");
    EXPECT_EQ(film.landing("01:00:00:00", 48000 * 60, 48000, "01:00:00:00"),
              "01:00:59:23"); // 60 s of 23.976 frames
    // A drop-frame session numbers the mapped label drop-frame, whichever separator it was typed with.
    const SessionTimecodeLabels drop(FrameRate::of(25), FrameRate::orDefault(30000.0 / 1001, true));
    // 28,799,971 samples are 17981.9999 frames, so this also needs rounding to nearest: cutting
    // off would land one frame early.
    EXPECT_EQ(drop.landing("10:00:00:00", 28'799'971, 48000, "00:50:00:00"), "01:00:00;00"); // 17982 frames
    EXPECT_EQ(drop.frames("01:00:00:00"), drop.frames("01:00:00;00"));
    // 108000 labels less two for each of the 54 minutes not divisible by ten.
    EXPECT_EQ(drop.frames("01:00:00;00"), 107892);
    // 00:59:00 is such a minute, so its frame 00 has no number; the label is handed back as typed.
    EXPECT_EQ(drop.landing("10:00:00:00", 0, 48000, "00:59:00:00"), "00:59:00:00")
        << "a label drop-frame skips";
}

} // namespace
} // namespace kadro
