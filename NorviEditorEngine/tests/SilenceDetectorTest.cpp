/*
 * Checks how level bins become sound segments, first from plain level lists and then from a peak
 * pyramid. One helper builds quiet levels with chosen loud runs, and another compares segments
 * with a small tolerance, since their times are fractions of a second. The cases also fix the
 * order of the rules: the threshold first, then joining across short gaps, then dropping what is
 * still too short.
 */
#include "NorviEditorEngine/Models/Waveform/SilenceDetector.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace norvi::editor;
using Segment = SilenceDetector::Segment;

namespace {

// Levels at 10 ms per bin: `loud` over the given bin runs [first, end), 0.001 elsewhere.
std::vector<float> levels(std::size_t bins, const std::vector<std::pair<std::size_t, std::size_t>>& runs, float loud = 0.5f) {
    std::vector<float> out(bins, 0.001f);
    for (const auto& [first, end] : runs)
        for (std::size_t i = first; i < end; ++i) out[i] = loud;
    return out;
}

void expectSegments(const std::vector<Segment>& got, const std::vector<Segment>& expected) {
    // ASSERT leaves this helper at once on a size mismatch, so the loop below cannot index past
    // the shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].start, expected[i].start, 1e-9) << i;
        EXPECT_NEAR(got[i].end, expected[i].end, 1e-9) << i;
    }
}

} // namespace

TEST(SilenceDetector, SegmentsFromLevels) {
    struct Case {
        const char* what;
        std::vector<float> levels;
        float threshold;
        double minSilence, minSegment;
        std::vector<Segment> expected;
    };
    // Expected times are bin indexes times 0.01 s. In "joined before dropped", the runs 10-16 and
    // 21-27 last 0.06 s each, under the 0.1 s minimum, but their 0.05 s gap is below 0.2 s, so
    // they merge into 0.1-0.27 and survive.
    const std::vector<Case> cases{
        {"all below", levels(100, {}), 0.1f, 0.2, 0, {}},
        {"all loud", levels(100, {{0, 100}}), 0.1f, 0.2, 0.1, {{0, 1.0}}},
        {"equal to the threshold is sound", levels(100, {{10, 30}}, 0.1f), 0.1f, 0.2, 0.1, {{0.1, 0.3}}},
        {"0.05 s gap joined", levels(100, {{10, 30}, {35, 60}}), 0.1f, 0.2, 0.1, {{0.1, 0.6}}},
        {"0.5 s gap kept", levels(200, {{10, 30}, {80, 100}}), 0.1f, 0.2, 0.1, {{0.1, 0.3}, {0.8, 1.0}}},
        {"click dropped", levels(100, {{40, 42}}), 0.1f, 0.2, 0.1, {}},
        {"click kept without a minimum", levels(100, {{40, 42}}), 0.1f, 0.2, 0, {{0.4, 0.42}}},
        {"joined before dropped", levels(100, {{10, 16}, {21, 27}}), 0.1f, 0.2, 0.1, {{0.1, 0.27}}},
        {"run open at the end", levels(50, {{40, 50}}), 0.1f, 0.2, 0, {{0.4, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSegments(SilenceDetector::segments(c.levels, 0.01, c.threshold, c.minSilence, c.minSegment), c.expected);
    }
    // No bins, or a bin length of zero, must give no segments, however loud the levels are.
    EXPECT_TRUE(SilenceDetector::segments({}, 0.01, 0.1f, 0.2, 0).empty());
    EXPECT_TRUE(SilenceDetector::segments(levels(10, {{0, 10}}), 0, 0.1f, 0.2, 0).empty());
    EXPECT_NEAR(SilenceDetector::segments(levels(100, {{10, 16}, {21, 27}}), 0.01, 0.1f, 0.2, 0.1)[0].duration(), 0.17, 1e-9);
}

TEST(SilenceDetector, AdaptiveThresholdFromThePyramid) {
    // The result is the larger of loudest times ratio and the floor: 0.05 * 0.1 = 0.005 gives way
    // to 0.01, while 0.8 * 0.1 = 0.08 stands. A NaN peak also lands on the floor.
    EXPECT_EQ(SilenceDetector::adaptiveThreshold(0.05f, 0.1f, 0.01f), 0.01f);
    EXPECT_FLOAT_EQ(SilenceDetector::adaptiveThreshold(0.8f, 0.1f, 0.01f), 0.08f);
    EXPECT_EQ(SilenceDetector::adaptiveThreshold(NAN, 0.1f, 0.01f), 0.01f);

    // Loudest 0.8: threshold 0.08, so 0.07 is quiet and 0.09 loud. Bins of 480 samples at 48 kHz.
    const std::vector<float> maxs{0.8f, 0.8f, 0.07f, 0.07f, 0.07f, 0.09f, 0.09f};
    std::vector<float> mins(maxs.size());
    for (std::size_t i = 0; i < maxs.size(); ++i) mins[i] = -maxs[i];
    const PeakPyramid loud(mins, maxs, {}, 480);
    expectSegments(SilenceDetector::segments(loud, 48000, std::nullopt, 0.02, 0), {{0, 0.02}, {0.05, 0.07}});
    // An explicit threshold replaces the adaptive one: at 0.05 the 0.07 bins count as sound too,
    // so all seven bins form one run.
    expectSegments(SilenceDetector::segments(loud, 48000, 0.05f, 0.02, 0), {{0, 0.07}});

    // Loudest 0.05: the floor 0.01 applies, so 0.02 counts as sound (10 % would be 0.005).
    const PeakPyramid quiet({-0.05f, -0.02f, -0.009f}, {0.05f, 0.02f, 0.009f}, {}, 480);
    expectSegments(SilenceDetector::segments(quiet, 48000, std::nullopt, 0.01, 0), {{0, 0.02}});

    EXPECT_TRUE(SilenceDetector::segments(PeakPyramid(), 48000, std::nullopt, 0.2, 0).empty());
    EXPECT_TRUE(SilenceDetector::segments(loud, 0, std::nullopt, 0.2, 0).empty());
    EXPECT_TRUE(SilenceDetector::segments(PeakPyramid({}, {}, {}, 480), 48000, std::nullopt, 0.2, 0).empty());
}
