// The rolling time display: cells, rebuilds, rolls, colour, the tick source and its throttle.
#include "ControlBarFixtures.h"

#include "NorviEditorEngine/Views/Timecode/TimecodeLayerView.h"

namespace norvi::editor::viewtests {
namespace {

// Drives one layer view by hand. The view pulls its time from seconds through a callback, so a
// test assigns seconds and then causes a draw with render(), frame() or a setter; the assignment
// alone changes nothing on screen.
class TimecodeLayerViewTest : public ControlBarTest {
protected:
    void SetUp() override {
        ControlBarTest::SetUp();
        view = std::make_unique<TimecodeLayerView>(nullptr, viewClock);
        // Set before the view is ever shown, because the tick source is made on entering a window
        // while playing. This way the one it gets is counted in driversMade.
        view->makeDriver = displays().makeDriver;
        view->setTime([this] { return seconds; });
    }
    // Gives the number of digit cells in each group, left to right; separators are not counted, so
    // 0:00.00 gives {1, 2, 2}.
    static std::vector<std::size_t> counts(const TimecodeLayerView& view) {
        return {view.leftColumns().size(), view.midColumns().size(), view.rightColumns().size()};
    }
    double seconds = 0;
    // Declared after seconds and so destroyed before it, which keeps the time callback from
    // outliving the value it reads.
    std::unique_ptr<TimecodeLayerView> view;
};

TEST_F(TimecodeLayerViewTest, DefaultsShowZeroInFiveCells) {
    view->render(false);
    EXPECT_EQ(view->shownText(), "0:00.00");
    EXPECT_EQ(counts(*view), (std::vector<std::size_t>{1, 2, 2}));
    EXPECT_EQ(view->maxRefreshHz, 120);
    const QSize size = view->sizeHint();
    EXPECT_GT(view->glyphSize().width(), 0);
    // Five digit cells set the lower bound; the separators take further room, so the width is not
    // compared for equality.
    EXPECT_GE(size.width(), int(5 * view->glyphSize().width()));
    EXPECT_EQ(size.height(), int(view->glyphSize().height()));
    seconds = -4;
    view->render(false);
    EXPECT_EQ(view->shownText(), "0:00.00") << "a negative time shows as zero";
}

TEST_F(TimecodeLayerViewTest, MinuteDigitsAreAMinimumNotAMaximum) {
    // 125.5 s is 2:05.50, padded to three minute digits. The setter redraws by itself, so no
    // render() call is needed here.
    seconds = 125.5;
    view->setMinMinutesDigits(3);
    EXPECT_EQ(view->shownText(), "002:05.50");
    // 60000 s is 1000 minutes, one digit more than the minimum of three, and the group widens
    // instead of cutting the number.
    seconds = 60000;
    view->render(false);
    EXPECT_EQ(view->shownText(), "1000:00.00");
    EXPECT_EQ(view->leftColumns().size(), 4u);
}

TEST_F(TimecodeLayerViewTest, CrossingTenMinutesWhilePlayingRebuildsAndRollsEveryNewCell) {
    // 599.99 s is the last hundredth that fits one minute digit. The next tick shows 600 s and
    // needs two, which changes the cell layout.
    seconds = 599.99;
    view->show();
    view->setPlaying(true);
    ASSERT_NE(ticks, nullptr);
    EXPECT_TRUE(ticks->isRunning());
    EXPECT_EQ(view->shownText(), "9:59.99");
    const int rebuilds = view->rebuildCount();
    seconds = 600;
    frame();
    EXPECT_EQ(view->shownText(), "10:00.00");
    EXPECT_EQ(view->rebuildCount(), rebuilds + 1);
    EXPECT_EQ(view->leftColumns().size(), 2u);
    // Two minute cells and two second cells make four. Cells made by the rebuild roll in too, not
    // only those that were there before.
    EXPECT_EQ(view->rollingCells(), 4u) << "the left and middle cells roll in";
    for (const DigitColumn& cell : view->rightColumns())
        EXPECT_FALSE(cell.isRolling(std::chrono::duration<double>(viewClock->now()).count())) << "the fraction switches";
    // The extra 0.01 s puts the clock past the end of the roll, so that the check does not depend
    // on rounding at the exact limit.
    frame(DigitColumn::rollDuration() + 0.01);
    EXPECT_EQ(view->rollingCells(), 0u);
}

TEST_F(TimecodeLayerViewTest, ANewFormatRebuildsTheFractionAtOnce) {
    // 1.25 s goes from two fraction cells to three. The setter rebuilds at once, without a
    // render() call, and none of the cells roll.
    seconds = 1.25;
    view->render(false);
    const int rebuilds = view->rebuildCount();
    view->setFormat(TimecodeFormat::milliseconds);
    EXPECT_EQ(view->rebuildCount(), rebuilds + 1);
    EXPECT_EQ(view->shownText(), "0:01.250");
    EXPECT_EQ(view->rollingCells(), 0u);
    view->setFormat(TimecodeFormat::milliseconds);
    EXPECT_EQ(view->rebuildCount(), rebuilds + 1) << "the same value: no work";
}

TEST_F(TimecodeLayerViewTest, MusicalTempoShowsBarsBeatsAndTicks) {
    // 120 BPM is two beats a second, so 2.25 s is 4.5 beats: bar 2, beat 1 and half of a 480-tick
    // beat.
    seconds = 2.25;
    view->setMusicalTempo(Tempo(120, TimeSignature(4, 4)));
    EXPECT_EQ(view->shownText(), "2|1|240");
    EXPECT_EQ(counts(*view), (std::vector<std::size_t>{1, 1, 3}));
    const int rebuilds = view->rebuildCount();
    view->setMusicalTempo(Tempo(120, TimeSignature(4, 4)));
    EXPECT_EQ(view->rebuildCount(), rebuilds);
    // In 3/4 the same 4.5 beats need the same number of cells, yet the view still rebuilds,
    // because the whole tempo value is compared and not just the layout.
    view->setMusicalTempo(Tempo(120, TimeSignature(3, 4)));
    EXPECT_EQ(view->rebuildCount(), rebuilds + 1) << "another signature";
}

TEST_F(TimecodeLayerViewTest, AColourChangeRecoloursWithoutARebuild) {
    view->render(false);
    const int rebuilds = view->rebuildCount();
    // Colour passes are counted apart from rebuilds, which lets the test show that a new colour is
    // written into the existing cells.
    const int passes = view->colourPasses();
    view->setTextColor(view->textColor());
    EXPECT_EQ(view->colourPasses(), passes) << "an equal colour: no work";
    view->setTextColor(Qt::red);
    EXPECT_EQ(view->colourPasses(), passes + 1);
    EXPECT_EQ(view->rebuildCount(), rebuilds);
    for (const auto* group : {&view->leftColumns(), &view->midColumns(), &view->rightColumns()})
        for (const DigitColumn& cell : *group)
            EXPECT_EQ(cell.current().color, QColor(Qt::red));
}

TEST_F(TimecodeLayerViewTest, NoTickSourceOutsideAWindow) {
    // Playing is only a request until the view is in a window. isPlaying() keeps that request
    // through hide(), while ticks->isRunning() follows the window, so show() resumes without
    // another setPlaying().
    view->setPlaying(true);
    EXPECT_EQ(driversMade, 0);
    view->show();
    EXPECT_EQ(driversMade, 1);
    ASSERT_NE(ticks, nullptr);
    EXPECT_TRUE(ticks->isRunning());
    view->hide();
    EXPECT_FALSE(ticks->isRunning()) << "stopped while out of the window";
    EXPECT_TRUE(view->isPlaying());
    view->show();
    EXPECT_TRUE(ticks->isRunning());
    EXPECT_EQ(driversMade, 1) << "kept for the next start";
    const int renders = view->renderCount();
    view->setPlaying(false);
    EXPECT_FALSE(ticks->isRunning());
    EXPECT_EQ(view->renderCount(), renders + 1) << "one render of the final time";
}

TEST_F(TimecodeLayerViewTest, DigitsRollUpwardOnASeekBack) {
    seconds = 5;
    view->show();
    view->setPlaying(true);
    seconds = 2;
    frame();
    // 0:05.00 and 0:02.00 fill the same cells, so the change is a roll inside this one, the units
    // of the seconds. An offset of 1 is one place below, 0 is in place and -1 is one place above.
    const DigitColumn& cell = view->midColumns()[1];
    ASSERT_EQ(cell.layers().size(), 2u);
    EXPECT_EQ(cell.layers()[0].digit, 5);
    EXPECT_EQ(cell.layers()[0].to, -1) << "the old digit leaves through the top";
    EXPECT_EQ(cell.layers()[1].digit, 2);
    EXPECT_EQ(cell.layers()[1].from, 1) << "the new one rises from below";
    const double now = std::chrono::duration<double>(viewClock->now()).count();
    // No time has passed since the roll began, so the new digit is still almost a full place
    // below. After 0.05 s it must have moved.
    EXPECT_GT(cell.layers()[1].offset(now), 0.99);
    frame(0.05);
    EXPECT_LT(cell.layers().back().offset(std::chrono::duration<double>(viewClock->now()).count()), 0.99);
}

TEST_F(TimecodeLayerViewTest, ThirtyHertzRendersEveryOtherSixtyHertzTick) {
    // Set before the view is shown, since the tick source is asked for this rate when it is made.
    view->maxRefreshHz = 30;
    view->show();
    view->setPlaying(true);
    EXPECT_EQ(requestedFPS, 30);
    const int renders = view->renderCount();
    // Twelve ticks of 16.667 ms cover 0.2 s, which holds six periods of 1/30 s, so half of the
    // ticks draw.
    for (int i = 0; i < 12; ++i)
        frame(0.016667);
    EXPECT_EQ(view->renderCount() - renders, 6);
}

TEST(DigitColumn, RollSpringSettlesWithoutSteps) {
    EXPECT_EQ(DigitColumn::rollProgress(0), 0);
    EXPECT_EQ(DigitColumn::rollProgress(DigitColumn::rollDuration()), 1);
    EXPECT_GT(DigitColumn::rollDuration(), 0.2);
    EXPECT_LT(DigitColumn::rollDuration(), 1.0);
    DigitColumn cell;
    // A cell that was never set reports -1, which no digit can equal, so its first set() always
    // counts as a change.
    EXPECT_EQ(cell.value(), -1);
    EXPECT_TRUE(cell.set(2, true, 0));
    // Going from 2 to 7 adds a single layer and none for the digits in between. The layer of the 2
    // is kept although its own roll had barely begun.
    EXPECT_TRUE(cell.set(7, true, 0.01)) << "a jump is one roll";
    EXPECT_EQ(cell.layers().size(), 3u) << "the still-rising 2 leaves as well";
    // Leaving layers are dropped by prune() once a full roll has passed since the last change, and
    // only the current digit remains.
    cell.prune(0.01 + DigitColumn::rollDuration());
    EXPECT_EQ(cell.layers().size(), 1u);
    EXPECT_FALSE(cell.set(7, true, 1));
}

} // namespace
} // namespace norvi::editor::viewtests
