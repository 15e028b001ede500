// The time displays over the real engine: the readout view, the fixed-value timecode view, the
// transport readout with its selection capsule, and the bar's LCD.
#include "ControlBarFixtures.h"

#include "NorviEditorEngine/Views/ControlBar/LCD/LogicTimecodeLCD.h"
#include "NorviEditorEngine/Views/Timecode/Readout/TimecodeReadout.h"
#include "NorviEditorEngine/Views/Timecode/TimecodeReadoutView.h"
#include "NorviEditorEngine/Views/Timecode/TimecodeView.h"

#include <QLabel>
#include "NorviEditorEngine/Views/ControlBar/LCD/UnitBadge.h"

namespace norvi::editor::viewtests {
namespace {

using Mode = MultiTrackEngine::GridMode;

// Each test gets a new fixture object, so holder starts out empty of any range set by an earlier
// test. Tests change the engine or the holder and then read the result through content() or a live
// display.
class TimecodeDisplaysTest : public ControlBarTest {
protected:
    TimecodeReadoutStyle style(bool showsSelection = true, TimecodeFormat format = TimecodeFormat::centiseconds) {
        return {format, Qt::white, TimecodeReadoutStyle::defaultFont(), showsSelection, "Sel"};
    }
    // The content is computed again on each call, so a test can change the selection and ask once
    // more without building a view.
    TimecodeReadoutContent content(const TimecodeReadoutStyle& shown) {
        return TimecodeReadoutContent::of(*engine, holder, shown);
    }
    // Assigns the fields directly instead of using the two-argument constructor, so the range
    // really holds its end before its start: reversed(5, 2) starts at 5 and ends at 2.
    static TimeRange reversed(double start, double end) {
        TimeRange range;
        range.start = start;
        range.end = end;
        return range;
    }
    SelectionLength holder;
};

TEST_F(TimecodeDisplaysTest, ReadoutViewStartsTicksOnlyInAWindowAndRendersOnceOnStop) {
    TimecodeReadoutView::Configuration configuration;
    // The time is constant, so from here on a change in the render count can only come from
    // apply() and not from a moving clock.
    configuration.time = [] { return 12.5; };
    configuration.isPlaying = true;
    configuration.font = TimecodeReadoutStyle::defaultFont();
    configuration.color = Qt::white;
    auto view = std::make_unique<TimecodeReadoutView>(configuration, nullptr, displays());
    EXPECT_EQ(driversMade, 0) << "not in a window yet";
    view->show();
    ASSERT_EQ(driversMade, 1);
    EXPECT_EQ(view->layerView().shownText(), "0:12.50");
    // The baseline is read after show(), because entering the window draws as well.
    const int renders = view->layerView().renderCount();
    configuration.isPlaying = false;
    // Going from playing to stopped costs exactly one render, which leaves the final time on
    // screen. The second apply() gets an equal configuration and must be free.
    view->apply(configuration);
    EXPECT_EQ(view->layerView().renderCount(), renders + 1);
    view->apply(configuration);
    EXPECT_EQ(view->layerView().renderCount(), renders + 1) << "nothing changed: nothing drawn";
    EXPECT_FALSE(ticks->isRunning());
    configuration.isPlaying = true;
    view->apply(configuration);
    EXPECT_TRUE(ticks->isRunning());
    EXPECT_EQ(driversMade, 1) << "the tick source is kept between runs";
}

TEST_F(TimecodeDisplaysTest, TimecodeViewSlotsKeepTheirPlaces) {
    // 75.5 s is one minute and 15.5 s, hence 1:15.50. The next case, 0.005 s, is five steps of the
    // finest millisecond digit and must keep its leading zeros.
    EXPECT_EQ(TimecodeView::text(TimecodeView::slotsOf(75.5, TimecodeFormat::centiseconds)), "1:15.50");
    EXPECT_EQ(TimecodeView::text(TimecodeView::slotsOf(0.005, TimecodeFormat::milliseconds)), "0:00.005");
    const auto slots = TimecodeView::slotsOf(75.5, TimecodeFormat::centiseconds);
    // Minute and second digits slide when they change, while fraction digits switch in place.
    EXPECT_TRUE(slots.minutes[0].animates);
    EXPECT_TRUE(slots.seconds[1].animates);
    EXPECT_FALSE(slots.fraction[0].animates);
    // A rolling digit is clamped to a single decimal place when shown, so 12 reads as 9 and -3 as
    // 0.
    EXPECT_EQ((TimecodeView::RollingDigit{12, true}).shown(), 9);
    EXPECT_EQ((TimecodeView::RollingDigit{-3, true}).shown(), 0);

    // 599 s is 9:59, the last whole second that needs just one minute slot. One second more forces
    // the group to grow.
    TimecodeView view(599, TimecodeFormat::centiseconds, TimecodeReadoutStyle::defaultFont(), main.get_executor(),
                      viewClock);
    const int narrow = view.sizeHint().width();
    view.setTime(600);
    ASSERT_EQ(view.digitSlots().minutes.size(), 2u) << "the minute group grows by a slot";
    EXPECT_EQ(view.digitSlots().minutes[0].value, 1);
    EXPECT_EQ(view.digitSlots().minutes[1].value, 0);
    EXPECT_TRUE(view.isSliding()) << "slot 0 slides from 9 to 1";
    EXPECT_GT(view.sizeHint().width(), narrow);
    // The loop is bounded at 60 steps of 16.667 ms, about one second of clock time, so a slide
    // that never ends fails the test below instead of hanging it.
    for (int i = 0; i < 60 && view.isSliding(); ++i) {
        viewClock->advance(std::chrono::microseconds(16667));
        settleAll();
    }
    EXPECT_FALSE(view.isSliding());
}

TEST_F(TimecodeDisplaysTest, SelectionCapsuleRules) {
    EXPECT_FALSE(content(style()).showsSelection) << "no selection anywhere";
    // An engine selection needs a length above zero to count. A range in the holder is judged
    // differently: its presence alone is enough, as the zero-length 3 to 3 shows.
    engine->selectRange(2, 2);
    EXPECT_FALSE(content(style()).showsSelection) << "an empty engine selection";
    holder.setRange(TimeRange(3, 3));
    EXPECT_TRUE(content(style()).showsSelection) << "a held range counts whatever its length";
    EXPECT_EQ(content(style()).lengthText, "0:00.00");
    EXPECT_EQ(content(style(true, TimecodeFormat::milliseconds)).lengthText, "0:00.000");
    // 2 - 5 would be -3 s. The length stops at zero, but the capsule still shows because a range
    // is held.
    holder.setRange(reversed(5, 2));
    EXPECT_TRUE(content(style()).showsSelection);
    EXPECT_EQ(content(style()).lengthText, "0:00.00") << "a reversed range reads as zero";
    engine->toggleSnap();
    run(engine->addTracks({placement("long", wav("long.wav", enginetests::spans(8000, {{90.0, 0.2f}})))}));
    // Both sources now carry a range of different length, 19 s in the engine and 75.5 s in the
    // holder, so the text 1:15.50 can only come from the holder.
    engine->selectRange(1, 20);
    holder.setRange(TimeRange(0, 75.5));
    EXPECT_EQ(content(style()).span, TimeRange(0, 75.5)) << "the holder wins";
    EXPECT_EQ(content(style()).lengthText, "1:15.50");
    // 3725 = 62 * 60 + 5. There is no hour group, so the minutes simply run past 59.
    holder.setRange(TimeRange(0, 3725));
    EXPECT_EQ(content(style()).lengthText, "62:05.00");
    // The style is checked ahead of both sources: the holder still has its range, yet the flag is
    // off and the text is empty.
    EXPECT_FALSE(content(style(false)).showsSelection) << "the style forbids it";
    EXPECT_TRUE(content(style(false)).lengthText.empty());
}

TEST_F(TimecodeDisplaysTest, ReadoutCapsuleLeavesAlongTheSpring) {
    // The readout is built on the fixture's own holder, so setRange() calls made after
    // construction reach it.
    TimecodeReadout readout(*engine, holder, style(), main.get_executor(), nullptr, displays());
    readout.show();
    EXPECT_FALSE(readout.selectionCapsule().isVisible());
    holder.setRange(TimeRange(0, 1.5));
    settleAll();
    EXPECT_TRUE(readout.selectionCapsule().isVisible());
    EXPECT_EQ(readout.lengthLabel().text(), "0:01.50");
    // The spring has to end at exactly 1 and not merely near it, since the next check compares for
    // equality.
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(readout.selectionAppearance(), 1);
    // Clearing the range starts the exit but does not hide the capsule. It stays visible while the
    // appearance runs from 1 down to 0, and is hidden once the spring is done.
    holder.setRange(std::nullopt);
    settleAll();
    frame(0.05);
    EXPECT_TRUE(readout.selectionCapsule().isVisible()) << "still leaving";
    EXPECT_GT(readout.selectionAppearance(), 0);
    EXPECT_LT(readout.selectionAppearance(), 1);
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_FALSE(readout.selectionCapsule().isVisible());
    EXPECT_EQ(readout.time().layerView().configuration().minMinutesDigits, 1);
    EXPECT_FALSE(readout.time().layerView().configuration().musicalTempo) << "always seconds";
}

TEST_F(TimecodeDisplaysTest, LCDInSecondsAndInBarsAndBeats) {
    // A clip late in the timeline, so the player can seek to an hour in.
    run(engine->addTracks({placement("late", wav("late.wav", enginetests::spans(8000, {{2.0, 0.3f}})), 3724)}));
    auto format = Binding<TimecodeFormat>::constant(TimecodeFormat::centiseconds);
    LogicTimecodeLCD lcd(*engine, format, nullptr, displays());
    lcd.show();
    // The reference is kept across the later switches of format and unit, so the test also relies
    // on the LCD reusing one layer view throughout.
    const TimecodeLayerView& digits = lcd.digits().layerView();
    // This display pads the minutes to two digits, unlike the transport readout, whose minimum is
    // one.
    EXPECT_EQ(digits.shownText(), "00:00.00");
    EXPECT_EQ(lcd.badge().text(), "SEC");
    EXPECT_EQ(lcd.badge().toolTip(), "Count in seconds or in bars and beats");
    EXPECT_EQ(lcd.badge().accessibleName(), "Timeline unit");
    EXPECT_EQ(lcd.badge().accessibleDescription(), "Seconds");
    EXPECT_EQ(lcd.badge().cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(lcd.digits().cursor().shape(), Qt::PointingHandCursor);

    // Time 3725.5 lies within the clip, which spans 3724 to 3726. Refreshing alone does not pick
    // up the new time; the format change that follows forces the draw, and only then does the
    // position appear.
    at(3725.5);
    lcd.refresh();
    EXPECT_EQ(digits.shownText(), "00:00.00") << "a stopped display draws only on a change";
    format.set(TimecodeFormat::milliseconds);
    lcd.refresh();
    EXPECT_EQ(digits.shownText(), "62:05.500");
    format.set(TimecodeFormat::centiseconds);
    lcd.refresh();
    EXPECT_EQ(digits.shownText(), "62:05.50");

    // At two beats a second, 2.25 s is 4.5 beats: one full bar of four, then half a beat into beat
    // 1 of bar 2. Half a beat is 240 ticks, so a beat has 480.
    at(2.25);
    lcd.badge().click();
    settleAll();
    EXPECT_EQ(engine->gridMode(), Mode::musical);
    EXPECT_EQ(lcd.badge().text(), "BPM");
    EXPECT_EQ(lcd.badge().accessibleDescription(), "Bars and beats");
    EXPECT_EQ(digits.shownText(), "2|1|240") << "rebuilt at once; two minute digits do not apply";
    // At 60 BPM the same 2.25 s is 2.25 beats: bar 1, beat 3, and a quarter of 480 ticks, which is
    // 120.
    engine->setBPM(60);
    settleAll();
    EXPECT_EQ(digits.shownText(), "1|3|120") << "a new tempo rebuilds the digits";
    format.set(TimecodeFormat::milliseconds);
    lcd.refresh();
    EXPECT_EQ(digits.shownText(), "1|3|120") << "the format has no effect in bars and beats";
    lcd.badge().click();
    settleAll();
    EXPECT_EQ(engine->gridMode(), Mode::seconds);
}

} // namespace
} // namespace norvi::editor::viewtests
