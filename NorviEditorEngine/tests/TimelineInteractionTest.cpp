/*
 * Checks the timeline's logic without a real clock: range and edge-scroll state, the row and
 * column windows, tick sources, the one-shot delay and spring curves. The virtualizer tests pass
 * time in as a number, and timer tests step a manual clock together with an io_context polled by
 * hand. State changes are judged by the calls they cause, so a repeated start, stop or clear must
 * stay silent.
 */
#include "KadroShared/Core/Async/ManualClock.h"
#include "NorviEditorEngine/Views/Motion/EditorSpring.h"
#include "NorviEditorEngine/Views/Motion/ViewTimer.h"
#include "NorviEditorEngine/Views/Playhead/ManualPlayheadDriver.h"
#include "NorviEditorEngine/Views/Playhead/TimerPlayheadDriver.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/EdgeAutoScroller.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/RangeSelectionController.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ColumnVirtualizationWindow.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RowVirtualizationWindow.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineVirtualizer.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvi::editor {
namespace {

TEST(TimelineInteractionModels, RangeControllerAndEdgeScrollerCallOncePerState) {
    std::vector<std::string> calls;
    RangeSelectionController range;
    // This first pass runs with no callbacks set, so every transition must work without a
    // listener.
    range.clear();
    range.preview(1, 2);
    EXPECT_TRUE(range.isPreviewing()) << "recorded without callbacks";
    range.commit(1, 2);
    range.onPreview = [&](double a, double b) { calls.push_back("preview " + std::to_string(int(a + b))); };
    range.onCommit = [&](double, double) { calls.push_back("commit"); };
    range.onClear = [&] { calls.push_back("clear"); };
    // The commit above has already ended the preview, so this clear() has nothing to drop and
    // reports nothing. The one after commit(3, 1) is silent for the same reason.
    range.clear();
    // The log keeps only the sum of both ends, so it proves that a backward range is passed on but
    // not in which order.
    range.preview(3, 1);
    range.commit(3, 1);
    range.clear();
    range.preview(0, 1);
    range.clear();
    range.clear();
    EXPECT_EQ(calls, (std::vector<std::string>{"preview 4", "commit", "preview 1", "clear"}));

    calls.clear();
    EdgeAutoScroller scroller;
    scroller.start();
    EXPECT_TRUE(scroller.isActive());
    scroller.stop();
    scroller.onBegin = [&] { calls.push_back("begin"); };
    scroller.onEnd = [&] { calls.push_back("end"); };
    // Stopping while idle must not report an end, and the second start() below must not report
    // another begin. Listeners can therefore rely on strict pairs.
    scroller.stop();
    scroller.start();
    scroller.start();
    scroller.stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end"}));
}

TEST(TimelineVirtualization, RowWindowsByBackendSpeedAndRowHeight) {
    struct Case {
        bool metal;
        double top, height, rowHeight;
        std::optional<ClosedRange<int>> rows;
    };
    // The expected windows follow from the visible rows plus a margin on both sides: 5 rows with
    // metal, 3 without. For top 960 and height 192 the view covers 960 / 96 = 10 to 1152 / 96 =
    // 12, so metal gives 5 to 17. At the top the first row stops at 0, and 3.5 rows round up to 4,
    // giving 9 or 7.
    const Case cases[] = {
        {true, 0, 336, 96, ClosedRange<int>{0, 9}}, // 3.5 rows high
        {false, 0, 336, 96, ClosedRange<int>{0, 7}},
        {true, 960, 192, 96, ClosedRange<int>{5, 17}},
        {true, 0, 336, 0, std::nullopt},  // no row height
        {true, 0, 0.5, 96, std::nullopt}, // less than a point high
    };
    for (const Case& c : cases) {
        // A new virtualizer for each case keeps the previous position and window from affecting
        // the result.
        TimelineVirtualizer v;
        v.updateRows(c.rowHeight, QRectF(0, c.top, 800, c.height), 1.0, c.metal);
        EXPECT_EQ(v.rows(), c.rows) << c.metal << " " << c.top;
    }
}

TEST(TimelineVirtualization, FastShapeLayerScrollWaitsForQuiet) {
    TimelineVirtualizer v;
    const double rh = 96, h = 336;
    // The first update has no earlier position to measure a speed from, so it is applied at once.
    ASSERT_EQ(v.updateRows(rh, QRectF(0, 0, 800, h), 1.0, false), TimelineVirtualizer::RowDecision::changed);
    // A fling: 2000 points in 1/60 s.
    EXPECT_EQ(v.updateRows(rh, QRectF(0, 2000, 800, h), 1.0 + 1.0 / 60, false),
              TimelineVirtualizer::RowDecision::waitForQuiet);
    EXPECT_EQ(v.rows(), (ClosedRange<int>{0, 7})) << "the window stays during the fling";
    // After the quiet delay the same position measures slow and moves in one step.
    EXPECT_EQ(v.updateRows(rh, QRectF(0, 2000, 800, h), 1.0 + 1.0 / 60 + 0.12, false),
              TimelineVirtualizer::RowDecision::changed);
    // 2000 / 96 rounds down to 20, and 2336 / 96 rounds up to 25. The margin of 3 turns that into
    // 17 to 28.
    EXPECT_EQ(v.rows(), (ClosedRange<int>{17, 28}));

    TimelineVirtualizer metal;
    metal.updateRows(rh, QRectF(0, 0, 800, h), 1.0, true);
    EXPECT_EQ(metal.updateRows(rh, QRectF(0, 2000, 800, h), 1.0 + 1.0 / 60, true),
              TimelineVirtualizer::RowDecision::changed)
        << "metal rows follow at any speed";
}

TEST(TimelineVirtualization, ColumnWindowKeepsAQuarterWidthOfSlack) {
    TimelineVirtualizer v;
    EXPECT_FALSE(v.updateColumns(QRectF(0, 0, 0.5, 100)));
    // The window is the visible span plus one full width on each side: -800 to 1600, cut off at 0.
    ASSERT_TRUE(v.updateColumns(QRectF(0, 0, 800, 100)));
    EXPECT_EQ(v.columns(), (ClosedRange<double>{0, 1600})) << "clamped at the document start";
    ASSERT_TRUE(v.updateColumns(QRectF(2000, 0, 800, 100)));
    EXPECT_EQ(v.columns(), (ClosedRange<double>{1200, 3600}));
    EXPECT_FALSE(v.updateColumns(QRectF(2010, 0, 800, 100))) << "a 10-point scroll inside the band";
    // The window still ends at 3600 while the view ends at 3400. The 200 points left are exactly a
    // quarter of 800, which is still enough; one more point leaves 199 and moves the window.
    EXPECT_FALSE(v.updateColumns(QRectF(2600, 0, 800, 100)));
    ASSERT_TRUE(v.updateColumns(QRectF(2601, 0, 800, 100)));
    EXPECT_EQ(v.columns(), (ClosedRange<double>{1801, 4201}));

    ColumnVirtualizationWindow window;
    EXPECT_FALSE(window.materializes(0, 10)) << "nothing before the first publish";
    window.setVisiblePoints(ClosedRange<double>{100, 200});
    // Spans that merely touch the window count as inside, at its end (200) and at its start (100)
    // alike.
    EXPECT_TRUE(window.materializes(200, 300));
    EXPECT_TRUE(window.materializes(0, 100));
    EXPECT_FALSE(window.materializes(201, 300));
    RowVirtualizationWindow rows;
    EXPECT_FALSE(rows.materializes(0));
    rows.setVisibleRows(ClosedRange<int>{2, 4});
    EXPECT_TRUE(rows.materializes(4));
    EXPECT_FALSE(rows.materializes(5));
}

// Runs timers in virtual time. Sleeps end only when step() advances the clock, and handlers run
// only while step() polls the context, so no test waits or races.
struct TimerRig {
    asio::io_context main;
    std::shared_ptr<kadro::ManualClock> clock =
        std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    void step(double seconds) {
        // An io_context that has run out of work is stopped, and poll() would then do nothing, so
        // restart() precedes each poll. The first poll lets pending work begin its sleep before
        // the clock moves; otherwise the advance would pass unnoticed. The second runs what the
        // advance woke.
        main.restart();
        main.poll();
        clock->advance(std::chrono::duration_cast<kadro::Duration>(std::chrono::duration<double>(seconds)));
        main.restart();
        main.poll();
    }
};

TEST(PlayheadDrivers, TimerTicksAtItsRateAndStopsCleanly) {
    viewtests::viewApplication();
    TimerRig rig;
    auto view = std::make_unique<QWidget>();
    auto driver = makePlayheadDriver(view.get(), 30, rig.main.get_executor(), rig.clock);
    int ticks = 0;
    driver->onTick = [&] { ++ticks; };
    driver->start();
    // A second start() must not add a second tick loop: two steps give two ticks, not four.
    driver->start();
    rig.step(1.0 / 30);
    rig.step(1.0 / 30);
    EXPECT_EQ(ticks, 2);
    // The expected period is cast exactly as step() casts its argument, so both are truncated
    // alike and one step completes one period.
    EXPECT_EQ(rig.clock->sleeps().front(),
              std::chrono::duration_cast<kadro::Duration>(std::chrono::duration<double>(1.0 / 30)));
    driver->stop();
    driver->stop();
    rig.step(1.0 / 30);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(driver->isRunning());

    TimerPlayheadDriver systemRate(view.get(), 0, rig.main.get_executor(), rig.clock);
    EXPECT_GT(systemRate.rate(), 1.0) << "0 keeps the screen's rate";
    // The view is destroyed before start(), so the driver has to notice that its view is gone
    // instead of using the pointer it was given.
    view.reset();
    systemRate.onTick = [&] { ++ticks; };
    systemRate.start();
    EXPECT_FALSE(systemRate.isRunning()) << "no view, no ticks";

    ManualPlayheadDriver manual;
    manual.onTick = [&] { ++ticks; };
    // A tick before start() is dropped. Only the one after it counts, which takes the total from 2
    // to 3.
    manual.tick();
    manual.start();
    manual.tick();
    EXPECT_EQ(ticks, 3);
}

TEST(PlayheadDrivers, DelayReplacesItsPendingPredecessor) {
    TimerRig rig;
    std::vector<int> fired;
    {
        ViewTimer delay(rig.main.get_executor(), rig.clock);
        delay.schedule(std::chrono::milliseconds(180), [&] { fired.push_back(1); });
        rig.step(0.1);
        // The first delay was due at 0.18 s but is replaced at 0.1 s. Nothing fires by 0.2 s, and
        // the second, due at 0.28 s, has fired by 0.3 s.
        delay.schedule(std::chrono::milliseconds(180), [&] { fired.push_back(2); });
        rig.step(0.1);
        EXPECT_TRUE(fired.empty());
        rig.step(0.1);
        EXPECT_EQ(fired, (std::vector<int>{2}));
        EXPECT_FALSE(delay.isActive());
        // Left pending on purpose: the block ends and destroys the timer before its 50 ms are
        // over, and the step that follows would otherwise be long enough to fire it.
        delay.schedule(std::chrono::milliseconds(50), [&] { fired.push_back(3); });
    }
    rig.step(0.1);
    EXPECT_EQ(fired, (std::vector<int>{2})) << "a destroyed timer never fires";
}

TEST(EditorMotion, SpringsOvershootOrNotAndSettleWhenTheySay) {
    for (const EditorSpring spring :
         {EditorSpring::reorder(), EditorSpring::readout(), EditorSpring{0.3, 1.0}}) {
        EXPECT_EQ(spring.position(0), 0);
        // From this time on the curve must stay within 0.0005 of its target. The loop samples a
        // whole second, since a spring that swings could leave the band again after first reaching
        // it.
        const double settled = spring.settlingTime();
        for (double t = settled; t < settled + 1; t += 0.01)
            EXPECT_NEAR(spring.position(t), 1, 0.0005) << t;
        EXPECT_GT(std::abs(spring.position(settled * 0.5) - 1), 0.0005) << "not settled halfway";
    }
    // Both curves are sampled at the same times over 2 s and only their highest values are kept,
    // because overshoot is a matter of the peak and not of the resting value.
    double peak = 0, criticalPeak = 0;
    for (double t = 0; t < 2; t += 0.005) {
        peak = std::max(peak, EditorSpring::reorder().position(t));
        criticalPeak = std::max(criticalPeak, EditorSpring{0.3, 1.0}.position(t));
    }
    EXPECT_GT(peak, 1.0) << "damping 0.82 overshoots";
    EXPECT_LE(criticalPeak, 1.0) << "critical damping does not";
}

} // namespace
} // namespace norvi::editor
