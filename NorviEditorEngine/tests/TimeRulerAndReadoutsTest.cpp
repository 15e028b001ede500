/*
 * Checks the texts and positions that show time to the user: ruler ticks in seconds or in bars and
 * beats, and the digit groups of the time readouts. The ruler first picks a step wide enough for
 * the requested spacing, then places and labels the ticks inside the visible stretch. The tables
 * pair ordinary values with NaN, infinities and negatives, which must fall back to a zero or first
 * position instead of reaching the text.
 */
#include "NorviEditorEngine/Models/TimeCode/MusicalDigits.h"
#include "NorviEditorEngine/Models/TimeCode/Timecode.h"
#include "NorviEditorEngine/Models/TimeCode/TimecodeDigits.h"
#include "NorviEditorEngine/Models/Timeline/TimeRuler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace norvi::editor;

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Works for both kinds of tick, since it needs nothing but a label member.
template <class T> std::vector<std::string> labels(const std::vector<T>& ticks) {
    std::vector<std::string> out;
    for (const auto& t : ticks)
        out.push_back(t.label);
    return out;
}

TEST(TimeRuler, StepsAndLabels) {
    struct Step {
        double pps, spacing, step;
    };
    // The step is the first round value that spans the spacing: 80 pt at 100 pt/s is 0.8 s, so 1
    // s, and 15 pt is 0.15 s, so 0.2 s. One hour is the ceiling: 0.01 pt/s would ask for 8000 s
    // and gets 3600, as do a zero or NaN scale.
    for (const auto& s : std::vector<Step>{{100, 80, 1},
                                           {1, 80, 120},
                                           {0.01, 80, 3600},
                                           {0, 80, 3600},
                                           {nan, 80, 3600},
                                           {10000, 80, 0.01},
                                           {100, 15, 0.2}})
        EXPECT_EQ(TimeRuler::step(s.pps, s.spacing), s.step) << s.pps << " pt/s, " << s.spacing << " pt";
    struct Label {
        double seconds, step;
        std::string text;
    };
    // The step decides the decimals: none from 1 s up, one for 0.5 and two for 0.05. Minutes run
    // past 59 without an hour field, so 3725 s reads 62:05. Times that cannot be shown read as
    // zero but keep those decimals.
    for (const auto& l : std::vector<Label>{{3725, 5, "62:05"},
                                            {65.5, 0.5, "1:05.5"},
                                            {5.25, 0.05, "0:05.25"},
                                            {3600, 60, "60:00"},
                                            {nan, 1, "0:00"},
                                            {inf, 0.5, "0:00.0"},
                                            {-inf, 0.01, "0:00.00"},
                                            {1e300, 1, "0:00"}})
        EXPECT_EQ(TimeRuler::label(l.seconds, l.step), l.text) << l.seconds;
}

TEST(TimeRuler, SecondsTicksStopAtTheEndOfTheTimeline) {
    // The view runs from 150 to 450 pt, or 1.5 to 4.5 s, with a tick each second. Second 4 would
    // be visible but lies after the 3.2 s end, so only 2 and 3 remain.
    const auto ticks = TimeRuler::ticks(150, 300, 100, 3.2, 80);
    ASSERT_EQ(labels(ticks), (std::vector<std::string>{"0:02", "0:03"}));
    // The x of a tick is measured from the start of the timeline, not from the left edge of the
    // view: 2 s * 100 pt/s = 200.
    EXPECT_EQ(ticks[0], (TimeRuler::Tick{200, 2, "0:02"}));
    EXPECT_TRUE(TimeRuler::ticks(500, 300, 100, 3.2, 80).empty()) << "after the end";
    EXPECT_FALSE(TimeRuler::musicalTicks(500, 300, 100, Tempo(120, 4), 80).empty()) << "musical ticks run on";
    EXPECT_TRUE(TimeRuler::ticks(0, 0, 100, 10, 80).empty());
    EXPECT_TRUE(TimeRuler::ticks(nan, 100, 100, 10, 80).empty());
    EXPECT_TRUE(TimeRuler::ticks(0, 100, 100, nan, 80).empty());
    EXPECT_EQ(TimeRuler::ticks(0, 100, 100, 10, 80).front().label, "0:00");
}

TEST(TimeRuler, MusicalTicks) {
    struct Case {
        int beats;
        double spacing, startX, width;
        std::vector<std::string> labels;
        std::vector<bool> bars;
    };
    // At 120 BPM and 100 pt/s a beat is 50 pt. Beats are shown if they are at least the spacing
    // apart, otherwise bars, otherwise groups of bars: 300 pt exceeds a 200 pt bar, so every
    // second bar is marked. A tick right on the far edge counts, which is why 2.1 at 200 pt
    // appears in a 200 pt view.
    const std::vector<Case> cases{
        {4, 80, 0, 700, {"1", "2", "3", "4"}, {true, true, true, true}}, // a bar is 200 pt
        {4, 40, 0, 200, {"1.1", "1.2", "1.3", "1.4", "2.1"}, {true, false, false, false, true}}, // a beat is
                                                                                                 // 50 pt
        {4, 300, 0, 1300, {"1", "3", "5", "7"}, {true, true, true, true}},                       // two bars
        {1, 40, 0, 100, {"1", "2", "3"}, {true, true, true}}, // 1/4: bars only
        {4, 40, 60, 90, {"1.3", "1.4"}, {false, false}},
    };
    for (const auto& c : cases) {
        const auto ticks = TimeRuler::musicalTicks(c.startX, c.width, 100, Tempo(120, c.beats), c.spacing);
        EXPECT_EQ(labels(ticks), c.labels) << c.beats << "/4 spacing " << c.spacing;
        std::vector<bool> bars;
        for (const auto& t : ticks)
            bars.push_back(t.isBar);
        EXPECT_EQ(bars, c.bars);
    }
    const auto beat = TimeRuler::musicalTicks(0, 200, 100, Tempo(120, 4), 40);
    EXPECT_EQ(beat[2], (TimeRuler::MusicalTick{100, 1.0, "1.3", false}));
    EXPECT_TRUE(TimeRuler::musicalTicks(0, 100, 0, Tempo(), 40).empty());
    EXPECT_TRUE(TimeRuler::musicalTicks(inf, 100, 100, Tempo(), 40).empty());
}

TEST(TimeReadouts, TimecodesAndTheirDigits) {
    struct Case {
        double seconds;
        TimecodeFormat format;
        TimeCodeLayout layout;
        std::string text;
        TimecodeReadoutModel digits;
    };
    const auto ms = TimecodeFormat::milliseconds, cs = TimecodeFormat::centiseconds;
    // Rounding happens before the split into fields, so 59.999 s in hundredths carries over to
    // 1:00.00 and never shows 60 seconds. Minutes get as many digits as they need, while seconds
    // and fractions have a fixed width.
    const std::vector<Case> cases{
        {65.5, cs, {1, 5, 50}, "1:05.50", {{1}, {0, 5}, {5, 0}}},
        {65.5, ms, {1, 5, 500}, "1:05.500", {{1}, {0, 5}, {5, 0, 0}}},
        {3600, ms, {60, 0, 0}, "60:00.000", {{6, 0}, {0, 0}, {0, 0, 0}}},
        {59.999, cs, {1, 0, 0}, "1:00.00", {{1}, {0, 0}, {0, 0}}},
        {-3, cs, {0, 0, 0}, "0:00.00", {{0}, {0, 0}, {0, 0}}},
        {nan, cs, {0, 0, 0}, "0:00.00", {{0}, {0, 0}, {0, 0}}},
        {inf, ms, {0, 0, 0}, "0:00.000", {{0}, {0, 0}, {0, 0, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Timecode::components(c.seconds, c.format), c.layout) << c.seconds;
        EXPECT_EQ(Timecode::string(c.seconds, c.format), c.text) << c.seconds;
        EXPECT_EQ(TimecodeDigits::model(c.seconds, c.format), c.digits) << c.seconds;
    }
    // The second argument is a minimum width: short numbers are padded with zeros, long ones are
    // kept whole, negatives become 0 and a width of 0 still yields one digit.
    EXPECT_EQ(TimecodeDigits::digits(7, 3), (std::vector<int>{0, 0, 7}));
    EXPECT_EQ(TimecodeDigits::digits(12345, 2), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(TimecodeDigits::digits(-4, 1), (std::vector<int>{0}));
    EXPECT_EQ(TimecodeDigits::digits(0, 0), (std::vector<int>{0}));
}

TEST(TimeReadouts, MusicalDigits) {
    // 2.25 s at 120 BPM is 4.5 beats: one full bar of four, then half a beat, so bar 2, beat 1 and
    // 240 of the 480 parts in a beat. Bars and beats count from 1, parts from 0.
    EXPECT_EQ(MusicalDigits::model(2.25, Tempo(120, 4)), (MusicalReadoutModel{{2}, {1}, {2, 4, 0}}));
    EXPECT_EQ(MusicalDigits::model(nan, Tempo(120, 4)), (MusicalReadoutModel{{1}, {1}, {0, 0, 0}}));
    EXPECT_EQ(MusicalDigits::model(-inf, Tempo(120, 4)), (MusicalReadoutModel{{1}, {1}, {0, 0, 0}}));
    // 21 beats of 60 BPM in bars of three fill exactly seven bars, so the readout stands at the
    // start of bar 8.
    EXPECT_EQ(MusicalDigits::model(21.0, Tempo(60, 3)), (MusicalReadoutModel{{8}, {1}, {0, 0, 0}}));
}

} // namespace
