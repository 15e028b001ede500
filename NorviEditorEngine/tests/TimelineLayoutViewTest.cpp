/*
 * Exercises a complete timeline view through layout, the selection tint, synced scrolling, zoom,
 * playback, dragging and keys, and checks the results in exact points. A test usually sets the
 * scene with shape, giving seconds of content, points per second and optionally a row count (four
 * rows otherwise), then acts on the view or on the shared engine. Layout has to run before
 * geometry is read; step moves animations on by a chosen time and frame delivers a playback tick,
 * so a fade or glide can be caught half way without waiting. The expected numbers rest on a 1000
 * by 400 point body at (200, 24) and rows 96 points high.
 */
#include "NorviEditorEngine/EditorTesting/TimelineLayoutFixtures.h"

#include "KadroShared/Testing/LogCapture.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"
#include "NorviEditorEngine/Views/Playhead/PlayheadView.h"
#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Timeline/Panes/SyncedPaneScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"
#include "NorviEditorEngine/Views/Track/TrackListHeader.h"

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

namespace norvi::editor::viewtests {
namespace {

using TimelineLayout = TimelineLayoutTest;

// Content narrower than the body is the case where the panes disagree: 10 s at 50 points per
// second fills 500 points, yet the ruler has to cover all 1000.
TEST_F(TimelineLayout, NarrowBoundsRulerWidthTintAndTrailingRows) {
    shape(10, 50); // 500 points of content in a 1000-point body
    EXPECT_EQ(view->bodyScroll().geometry(), QRect(200, 24, 1000, 400));
    EXPECT_EQ(view->rulerScroll().documentSize().width(), 1000) << "the ruler never ends short of the body";
    EXPECT_EQ(view->bodyScroll().documentSize().width(), 500);
    EXPECT_FALSE(view->trailingBodyHost().isVisibleTo(view.get()));
    EXPECT_EQ(view->gutterScroll().documentSize().height(), 384) << "no trailing rows: the lanes' height";

    // The trailing host starts where the four lanes end, 4 x 96 = 384, and the gutter's document
    // grows by the same 50 points so both panes keep one scroll range.
    view->setTrailingHeight(50);
    view->layoutIfNeeded();
    EXPECT_TRUE(view->trailingBodyHost().isVisibleTo(view.get()));
    EXPECT_EQ(view->trailingBodyHost().frame(), QRectF(0, 384, 1000, 50));
    EXPECT_EQ(view->gutterScroll().documentSize().height(), 434);

    // An empty range and no range at all are both accepted and both leave the tint hidden, so a
    // caller need not filter out zero-length selections.
    for (const auto& selection : {std::optional<TimeRange>(TimeRange(2, 2)), std::optional<TimeRange>()}) {
        view->setSelection(selection);
        view->layoutIfNeeded();
        EXPECT_FALSE(view->selectionView().isVisibleTo(view.get()));
    }
    // At 50 points per second, 2 s to 4 s runs from x 100 to x 200. The height stays 384 although
    // the trailing host is showing, which would make it 434.
    view->setSelection(TimeRange(2, 4));
    view->layoutIfNeeded();
    EXPECT_TRUE(view->selectionView().isVisibleTo(view.get()));
    EXPECT_EQ(view->selectionView().geometry(), QRect(100, 0, 100, 384)) << "over the track rows only";
    // The scale is written straight to the field, which does not ask for layout by itself here,
    // hence setNeedsLayout. At zero points per second the range has no width, so the tint goes.
    view->pointsPerSecond = 0;
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_FALSE(view->selectionView().isVisibleTo(view.get()));

    // The view is now narrower than the 200-point gutter and lower than the 24-point ruler. Plain
    // subtraction would give a body of -50 by -14, so both sizes have to be held at zero.
    view->resize(150, 10);
    view->layoutIfNeeded();
    EXPECT_EQ(view->bodyScroll().size(), QSize(0, 0)) << "never negative";
    EXPECT_EQ(view->rulerScroll().width(), 0);
}

TEST_F(TimelineLayout, AClearedSelectionFadesOutOverAFifthOfASecond) {
    shape(10, 50);
    QWidget& tint = view->selectionView();
    // A tint without an opacity effect is drawn in full, so a missing effect reads as 1.
    const auto opacity = [&] {
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(tint.graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    view->setSelection(TimeRange(2, 4));
    view->layoutIfNeeded();
    // The rectangle is kept because the cleared selection no longer has a range to compute it
    // from: the layout pass during the fade must leave the old geometry alone.
    const QRect shown = tint.geometry();
    view->setSelection(std::nullopt);
    view->layoutIfNeeded();
    EXPECT_TRUE(view->isSelectionFading());
    EXPECT_TRUE(tint.isVisibleTo(view.get())) << "the tint stays while it fades";
    EXPECT_EQ(tint.geometry(), shown);
    step(MultiTrackLayoutView::selectionFadeSeconds / 2);
    EXPECT_GT(opacity(), 0.2) << "under way at half time";
    EXPECT_LT(opacity(), 0.8);
    // The extra 0.02 s carries the clock clearly past the end, so the result does not hang on
    // rounding in the two halves.
    step(MultiTrackLayoutView::selectionFadeSeconds / 2 + 0.02);
    view->layoutIfNeeded();
    EXPECT_FALSE(view->isSelectionFading());
    EXPECT_FALSE(tint.isVisibleTo(view.get()));

    // A fade-out interrupted after 0.05 s must not leave its half-faded opacity on the next range.
    // Both the fading state and the opacity are checked, since resetting one without the other
    // would show a pale tint.
    view->setSelection(TimeRange(2, 4));
    view->layoutIfNeeded();
    view->setSelection(std::nullopt);
    step(0.05);
    view->setSelection(TimeRange(1, 2));
    view->layoutIfNeeded();
    EXPECT_FALSE(view->isSelectionFading()) << "a new selection shows at once";
    EXPECT_EQ(opacity(), 1);
    EXPECT_TRUE(tint.isVisibleTo(view.get()));
}
// The first committed range fades its tint in on the view clock; a replaced range, a range its
// preview already shows and any range under reduce motion show at once.
TEST_F(TimelineLayout, ACommittedFirstSelectionFadesInOverAFifthOfASecond) {
    addLongLanes(1);
    shape(10, 50);
    QWidget& tint = view->selectionView();
    const auto opacity = [&] {
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(tint.graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    // A commit takes two steps: commitSelectRange puts the range into the engine, and setSelection
    // then gives the view the engine's range. Whether the tint fades in depends on what the view
    // was showing before the first step.
    const auto commit = [&](double from, double to) {
        view->commitSelectRange(from, to);
        view->setSelection(shared->selection()); // as the bridge hands it on
        view->layoutIfNeeded();
    };
    // Clears the engine and the view together, then runs the fade-out to its end. Without that
    // wait the old tint would still be on screen and the next commit would not count as a first
    // selection.
    const auto clear = [&] {
        shared->clearSelection();
        view->setSelection(std::nullopt);
        step(MultiTrackLayoutView::selectionFadeSeconds + 0.02);
        view->layoutIfNeeded();
    };
    commit(2, 4);
    ASSERT_TRUE(view->isSelectionFading());
    EXPECT_TRUE(tint.isVisibleTo(view.get()));
    EXPECT_EQ(tint.geometry(), QRect(100, 0, 100, 384));
    // Layout does not move the clock, so the fade is still at its first instant here although a
    // layout pass has run since it began.
    EXPECT_LT(opacity(), 0.05) << "it starts clear";
    step(MultiTrackLayoutView::selectionFadeSeconds / 2);
    EXPECT_GT(opacity(), 0.2) << "under way at half time";
    EXPECT_LT(opacity(), 0.8);
    step(MultiTrackLayoutView::selectionFadeSeconds / 2 + 0.02);
    EXPECT_FALSE(view->isSelectionFading());
    // A finished fade takes its effect off the widget instead of leaving one at full opacity. The
    // opacity helper reads 1 in either case, so the effect itself is checked.
    EXPECT_EQ(tint.graphicsEffect(), nullptr);

    commit(1, 3);
    EXPECT_FALSE(view->isSelectionFading()) << "replacing a selection does not animate";
    EXPECT_EQ(tint.geometry(), QRect(50, 0, 100, 384));

    clear();
    // The preview puts the tint up before the engine knows of a range, so committing the same 2 s
    // to 5 s has nothing new to bring in.
    view->previewSelection(2, 5);
    commit(2, 5);
    EXPECT_FALSE(view->isSelectionFading()) << "the preview already shows the tint";
    EXPECT_TRUE(tint.isVisibleTo(view.get()));

    clear();
    // The setting is shared by the whole process, so it is switched off as soon as the commit is
    // done. The choice between fading and showing at once has been made by then.
    ReduceMotion::set(true);
    commit(2, 4);
    ReduceMotion::set(false);
    EXPECT_FALSE(view->isSelectionFading()) << "at once under reduce motion";
    EXPECT_TRUE(tint.isVisibleTo(view.get()));
}

// recordRehost takes the seconds spent and whether the lanes and the gutter were rehosted. The
// clock passes 0.3 s and 1.2 s, and the summary is due once more than a second has gone by since
// the counting began.
TEST_F(TimelineLayout, RehostLogAggregatesPerSecond) {
    kadro::testing::LogCapture log;
    view->recordRehost(0.002, true, false);
    step(0.3);
    view->recordRehost(0.004, false, true);
    view->recordRehost(0.003, true, true);
    EXPECT_TRUE(log.messages("rehost", "rehost-perf").empty());
    step(0.9);
    // This fourth call is counted in the line it brings about. The lanes took part in calls one,
    // three and four and the gutter in two and three; the average is (2 + 4 + 3 + 1) / 4 = 2.5 ms.
    view->recordRehost(0.001, true, false);
    EXPECT_EQ(log.messages("rehost", "rehost-perf"),
              (std::vector<std::string>{"rehost: 4x/1.20s (lanes 3, gutter 2) avg 2.50ms max 4.00ms"}));
    // No time has passed since the summary, so this call opens a new count and must not write a
    // second line.
    view->recordRehost(0.001, true, false);
    EXPECT_EQ(log.messages("rehost", "rehost-perf").size(), 1u) << "counters restart";
}

TEST_F(TimelineLayout, HeaderRefreshedOnlyOnItsHashAndActionsReachTheEngine) {
    addLongLanes(3);
    view->refreshTrackListHeader();
    // A replaced header is destroyed, and a QPointer turns null when that happens. A plain pointer
    // could not tell a destroyed header from a living one.
    QPointer<TrackListHeader> first = view->trackListHeader();
    EXPECT_EQ(first->model().trackCount, 3);
    view->refreshTrackListHeader();
    EXPECT_EQ(view->trackListHeader(), first) << "same four values, same header";
    // Selecting two lanes changes the selected count, one of the values the header is compared by,
    // so the next refresh has to build a new header.
    shared->toggleTrackSelection(shared->tracks()[0].id);
    shared->toggleTrackSelection(shared->tracks()[2].id);
    view->refreshTrackListHeader();
    EXPECT_TRUE(first.isNull()) << "replaced";
    EXPECT_EQ(view->trackListHeader()->model().selectedTrackCount, 2);
    EXPECT_EQ(view->trackListHeader()->addButton(), nullptr) << "no add action";
    // The first menu entry removes the selected lanes, the first and the third, and leaves one of
    // three.
    view->trackListHeader()->menu()->actions()[0]->trigger();
    EXPECT_EQ(shared->tracks().size(), 1u) << "remove takes every selected lane";
}

TEST_F(TimelineLayout, AReleasedEngineMakesEngineActionsDoNothing) {
    shape(10, 100);
    TrackListHeader* header = view->trackListHeader();
    // Both of the fixture's handles are dropped while the view lives on. Each engine action below
    // has to notice that the engine is gone and return without touching it.
    shared.reset();
    engine.reset();
    view->refreshTrackListHeader();
    // With no engine to read from, the refresh keeps the header it has. The menu loop further down
    // also depends on this, because it goes on using the same pointer.
    EXPECT_EQ(view->trackListHeader(), header);
    view->performSeek(3, true);
    view->commitSelectRange(1, 2);
    view->dispatch(TimelineShortcut::addMarker);
    view->dispatch(TimelineShortcut::clearSelection);
    for (QAction* action : header->menu()->actions())
        action->trigger();
    // Zoom belongs to the view, so it still runs: one step in multiplies 100 points per second by
    // 1.5, and 0.3 s is enough for the animation to finish.
    view->dispatch(TimelineShortcut::zoomIn);
    step(0.3);
    EXPECT_NEAR(view->pointsPerSecond, 150, 1e-9) << "the view's own zoom still works";
}

TEST_F(TimelineLayout, PanesScrollInStepAndWheelsReachTheBody) {
    shape(100, 100, 20);
    // The body leads and the other panes take the axis they share with it: the ruler follows x and
    // the gutter follows y.
    view->bodyScroll().scrollTo(QPointF(300, 200));
    EXPECT_EQ(view->rulerScroll().origin().x(), 300);
    EXPECT_EQ(view->gutterScroll().origin().y(), 200);
    EXPECT_EQ(view->gridView().contentOffsetY(), 200);
    EXPECT_EQ(view->frontGridView().contentOffsetX(), 300);
    EXPECT_EQ(view->frontGridView().contentOffsetY(), 0) << "the front grid gets no vertical offset";
    EXPECT_EQ(view->lanesHost().visibleRect(), QRectF(300, 200, 1000, 400));
    // Content point (450, 260) less the origin (300, 200) is (150, 60) in the body. Going to
    // global coordinates and back must return the same content point, or drops and clicks would
    // land elsewhere after scrolling.
    const QPointF global = view->lanesHost().mapContentToGlobal(QPointF(450, 260));
    EXPECT_EQ(view->lanesHost().mapContentFromGlobal(global), QPointF(450, 260));
    EXPECT_EQ(view->bodyScroll().mapFromGlobal(global), QPointF(150, 60));
    QRectF seen;
    view->lanesHost().observe([&](const QRectF& visible) { seen = visible; });
    view->lanesHost().setOrigin(QPointF(500, 0));
    EXPECT_EQ(seen, QRectF(500, 0, 1000, 400)) << "one notice per visible-rectangle change";

    for (QWidget* pane :
         {static_cast<QWidget*>(&view->rulerScroll()), static_cast<QWidget*>(&view->gutterScroll())}) {
        const QPointF before = view->bodyScroll().origin();
        // The wheel carries pixel deltas and no angle, as a trackpad sends them. A delta of (-40,
        // -60) moves the origin by (+40, +60).
        QWheelEvent wheel(QPointF(5, 5), pane->mapToGlobal(QPointF(5, 5)), QPoint(-40, -60), QPoint(0, 0),
                          Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
        // The event goes to the ruler or gutter, which passes it to the body; the body's scroll
        // then moves the panes. Both axes reach the body even though each pane shows just one of
        // them.
        QApplication::sendEvent(pane, &wheel);
        EXPECT_EQ(view->bodyScroll().origin(), before + QPointF(40, 60));
        EXPECT_EQ(view->rulerScroll().origin().x(), view->bodyScroll().origin().x());
        EXPECT_EQ(view->gutterScroll().origin().y(), view->bodyScroll().origin().y());
    }
    // Without a target the ruler has nobody to pass the wheel to. The event is dropped and the
    // body stays put.
    view->rulerScroll().wheelTarget = nullptr;
    const QPointF before = view->bodyScroll().origin();
    QWheelEvent dropped(QPointF(5, 5), QPointF(5, 5), QPoint(-40, 0), QPoint(0, 0), Qt::NoButton,
                        Qt::NoModifier, Qt::ScrollUpdate, false);
    QApplication::sendEvent(&view->rulerScroll(), &dropped);
    EXPECT_EQ(view->bodyScroll().origin(), before);
}

TEST_F(TimelineLayout, PinchAxisIsFixedAtItsStartAndKeepsTheFocalTime) {
    shape(100, 100, 20);
    view->bodyScroll().scrollTo(QPointF(1000, 0));
    // Magnify takes the pointer in the view's coordinates, while the arithmetic below uses the
    // body's (250, 100), hence the mapping.
    const QPointF pointer = view->bodyScroll().mapTo(view.get(), QPoint(250, 100));
    // The last two arguments say whether the gesture begins here and whether Control is down. The
    // pointer is over (1000 + 250) / 100 = 12.5 s, so at 150 points per second the origin has to
    // become 12.5 x 150 - 250 = 1625.
    view->bodyScroll().magnify(0.5, pointer, true, false);
    EXPECT_DOUBLE_EQ(view->pointsPerSecond, 150);
    EXPECT_NEAR((view->bodyScroll().origin().x() + 250) / 150, 12.5, 1e-9)
        << "the time under the pointer stays";
    // This call continues the gesture, so its Control flag is ignored and the time scale grows
    // again: 150 x 1.2 = 180.
    view->bodyScroll().magnify(0.2, pointer, false, true);
    EXPECT_DOUBLE_EQ(view->pointsPerSecond, 180) << "Control pressed mid-gesture changes nothing";
    EXPECT_EQ(view->verticalZoom, 1.0);

    view->bodyScroll().scrollTo(QPointF(view->bodyScroll().origin().x(), 300));
    // Row 4.17 lies under the pointer. With rows of 96 x 1.25 = 120 points the origin has to move
    // from 300 to 400 to keep it there.
    const double rowUnderPointer = (300 + 100) / 96.0;
    view->bodyScroll().magnify(0.25, pointer, true, true);
    EXPECT_DOUBLE_EQ(view->verticalZoom, 1.25);
    EXPECT_EQ(view->lanesHeight(), 96 * 20 * 1.25);
    EXPECT_NEAR((view->bodyScroll().origin().y() + 100) / (96 * 1.25), rowUnderPointer, 1e-9)
        << "the row under the pointer stays under it";
    // The mirror case: the gesture began with Control, so letting go of the key still zooms rows,
    // 1.25 x 1.2 = 1.5.
    view->bodyScroll().magnify(0.2, pointer, false, false);
    EXPECT_DOUBLE_EQ(view->verticalZoom, 1.5) << "rows until the gesture ends";
    // The second call asks for still more zoom once the limit is reached; the factor must stay at
    // 4.
    view->timelineZoom().applyVerticalZoom(9, 0, 0);
    view->timelineZoom().applyVerticalZoom(9, 0, 0);
    EXPECT_EQ(view->verticalZoom, 4);
    // A body without a handler has to check for that before it calls one.
    view->bodyScroll().onVerticalMagnify = nullptr;
    view->bodyScroll().magnify(0.2, pointer, true, true);
    EXPECT_EQ(view->verticalZoom, 4) << "no handler: ignored";
}

TEST_F(TimelineLayout, ZoomStepsFitsAndTheRightEdge) {
    shape(100, 100, 4);
    std::vector<double> written;
    // The callback just records what it is told. The view's own pointsPerSecond changes all the
    // same, which the checks below read directly.
    view->setPointsPerSecond = [&](double pps) { written.push_back(pps); };
    // Arguments are the target scale, the time to hold still and the x where it should stay. The
    // change from 100 to 100.4 is too small to animate, yet it still switches synchronous
    // presentation off for a while.
    view->timelineZoom().animateZoom(100.4, 50, 500);
    EXPECT_FALSE(view->timelineZoom().isZooming()) << "within 0.5 points per second: at once";
    EXPECT_EQ(written.back(), 100.4);
    EXPECT_FALSE(view->isSynchronousPresentation());
    step(0.15);
    EXPECT_TRUE(view->isSynchronousPresentation()) << "restored 0.15 s after the last step";

    view->bodyScroll().scrollTo(QPointF(3000, 0));
    view->timelineZoom().animatedZoom(1.5);
    EXPECT_TRUE(view->timelineZoom().isZooming());
    // Half the 1000-point body is 500, so the time in the middle is 3500 / 100.4, about 34.86 s. A
    // stepped zoom has to keep this time in the middle.
    const double centre = (3000 + 500) / 100.4;
    step(0.2);
    EXPECT_FALSE(view->timelineZoom().isZooming());
    EXPECT_NEAR(view->pointsPerSecond, 150.6, 1e-9);
    EXPECT_NEAR((view->bodyScroll().origin().x() + 500) / view->pointsPerSecond, centre, 1e-6);

    // This asks for the very end, 100 s, at the left edge. The document is 100 x 80 = 8000 points
    // wide, so an origin of 8000 would show nothing but empty space; it is held at 7000.
    view->timelineZoom().animateZoom(80, 100, 0);
    step(0.2);
    const QRectF visible = view->bodyScroll().visibleRect();
    EXPECT_EQ(visible.right(), view->bodyScroll().documentSize().width()) << "no gap at the right edge";

    // Fitting 0.01 s into 1000 points would need about 100,000 points per second, far above the
    // limit of 20,000. The start still has to land at the left edge, although the range no longer
    // fills the view.
    view->setSelection(TimeRange(10, 10.01));
    view->timelineZoom().performZoomToSelection();
    step(0.2);
    EXPECT_EQ(view->pointsPerSecond, 20000) << "stops at the top of the range";
    EXPECT_NEAR(view->bodyScroll().origin().x(), 10 * 20000, 1e-6)
        << "the selection's start at the left edge";

    // Fitting leaves 2 percent to spare: 1000 / (50 x 1.02) is about 19.6 points per second, with
    // the origin back at zero.
    view->duration = 50;
    view->timelineZoom().performZoomToFit();
    step(0.2);
    EXPECT_NEAR(view->pointsPerSecond, 1000 / (50 * 1.02), 1e-9);
    EXPECT_EQ(view->bodyScroll().origin().x(), 0);
    // A zero duration would make the fit divide by zero. Both the fit and a zoom step have to
    // return before they report a scale, so the record is emptied first.
    view->duration = 0;
    written.clear();
    view->timelineZoom().performZoomToFit();
    view->timelineZoom().animatedZoom(2);
    EXPECT_TRUE(written.empty()) << "nothing to fit";
}

TEST_F(TimelineLayout, HandScrollWhilePlayingEndsFollowing) {
    addLongLanes(1);
    shape(30, 100);
    view->setPlaying(true);
    // A zoom moves the origin and so does a reveal. Neither may be taken for the user's hand, or
    // following would end by itself during playback.
    view->timelineZoom().animatedZoom(1.5);
    step(0.2);
    view->revealPlayhead(false);
    EXPECT_TRUE(view->isFollowing) << "the view's own scrolls keep following";
    view->setPlaying(false);
    view->bodyScroll().scrollTo(QPointF(100, 0));
    EXPECT_TRUE(view->isFollowing) << "paused: scrolling keeps following";
    view->setPlaying(true);
    // The position differs from the paused one so that this is a real move. It ends following in
    // the view and in the engine, which must agree.
    view->bodyScroll().scrollTo(QPointF(200, 0));
    EXPECT_FALSE(view->isFollowing);
    EXPECT_FALSE(shared->isFollowingPlayhead());
}

// Compares for exact equality, so it suits times a double holds exactly, such as a loop start of
// 10.
double countOf(const std::vector<double>& values, double value) {
    return double(std::count(values.begin(), values.end(), value));
}

TEST_F(TimelineLayout, SeekGlideLateFrameAndSmoothTicks) {
    addLongLanes(1);
    shape(30, 100);
    shared->seek(5);
    view->setPlaying(true);
    ASSERT_NE(ticks, nullptr);
    EXPECT_TRUE(ticks->isRunning());
    // The estimate runs ahead to 5 + 0.1 = 5.1 and then takes back 15 percent of its distance from
    // the player's 5, which gives 5.085.
    frame(0.5); // late: counts as 0.1 s
    EXPECT_NEAR(view->smoothedTime(), 5.1 + (5 - 5.1) * 0.15, 1e-9);
    EXPECT_FALSE(view->isAnimatingSeek());

    shared->seek(7); // a 2 s jump while playing
    frame();
    EXPECT_TRUE(view->isAnimatingSeek());
    frame();
    EXPECT_TRUE(view->isAnimatingSeek()) << "ticks wait for the glide";
    // The glide aims at the player's 7 s plus its own 0.18 s. Aiming at 7 would leave the playhead
    // behind at the end, and the next tick would have to jerk it forward.
    step(0.18);
    EXPECT_FALSE(view->isAnimatingSeek());
    EXPECT_NEAR(playheadTime(), 7.18, 0.01) << "glided to where playback will be";
    frame();
    EXPECT_NEAR(playheadTime(), 7.18, 0.05) << "no snap after the glide";
    // The player's own time has stood at 7 all along, so stopping gives up the smoothed 7.18 and
    // goes back to it.
    view->setPlaying(false);
    EXPECT_FALSE(ticks->isRunning());
    EXPECT_NEAR(playheadTime(), 7, 0.01) << "stopped: at the player's time";
}

TEST_F(TimelineLayout, LoopsGlideBackOnceAndTheEndStopReArms) {
    addLongLanes(1);
    shape(30, 50);
    view->isFollowing = false; // loop-backs and stops never scroll
    view->loopRange = TimeRange(10, 12);
    shared->seek(11.9);
    view->setPlaying(true);
    frame();
    // Reaching the loop's end sends the engine back to 10 at once, while the drawn playhead is
    // still gliding there.
    shared->seek(12);
    frame();
    EXPECT_TRUE(view->isAnimatingLoopBack());
    EXPECT_NEAR(shared->currentTime(), 10, 1e-9);
    // A tick in the middle of the glide must not start a second jump; the count of seeks to 10
    // below would show it.
    frame();
    step(0.2);
    EXPECT_FALSE(view->isAnimatingLoopBack());
    EXPECT_NEAR(playheadTime(), 10.2, 0.01);
    EXPECT_EQ(countOf(player->seeks, 10), 1) << "the player jumps back once";

    // This loop is shorter than the glide. Aiming 0.2 s past its start would give 20.2, beyond the
    // loop, so the target is held at 20.1.
    view->loopRange = TimeRange(20, 20.1);
    shared->seek(20.1);
    view->setPlaying(true); // each update re-seeds the smoothing from the player
    frame();
    step(0.2);
    EXPECT_NEAR(playheadTime(), 20.1, 0.01) << "a short loop glides to its end";

    view->loopRange = TimeRange(5, 5); // no usable loop: the end stop applies
    const auto stops = [&] { return std::count(player->calls.begin(), player->calls.end(), "stop"); };
    // The content is 30 s long. The first 30 stops, 20 arms the stop again and the last 30 stops
    // once more, with three ticks at each place to bring out repeats.
    for (double at : {30.0, 20.0, 30.0}) {
        shared->seek(at);
        view->setPlaying(true);
        for (int i = 0; i < 3; ++i)
            frame();
        step(0.2); // a stop rewinds the player, which the next tick glides to
    }
    EXPECT_EQ(stops(), 2) << "once at the end, and again after seeking back re-armed it";
}

TEST_F(TimelineLayout, FollowBringsThePlayheadFrom85To30Percent) {
    addLongLanes(1);
    shape(30, 100);
    // At 100 points per second 8.5 s lies 850 points in, exactly the 85 percent mark of the body,
    // so the next tick starts a scroll.
    shared->seek(8.5);
    view->setPlaying(true);
    frame();
    EXPECT_TRUE(view->isAutoScrolling());
    step(0.3);
    EXPECT_FALSE(view->isAutoScrolling());
    // The playhead's line sits 6 points inside its own widget, so that is added before dividing by
    // the body width.
    EXPECT_NEAR((view->playhead().x() + 6) / 1000.0, 0.3, 0.002);
    EXPECT_TRUE(view->isFollowing) << "its own scroll keeps following";

    // Bringing 29 s to the 30 percent mark would need an origin of 2600, but a 3000-point document
    // in a 1000-point body ends at 2000. The steps and frames alternate so the seek glide and the
    // scrolls can each finish.
    shared->seek(29);
    step(0.3);
    frame();
    step(0.3);
    frame();
    step(0.3);
    EXPECT_EQ(view->bodyScroll().origin().x(), 2000) << "the last full view";
}

TEST_F(TimelineLayout, ScrubWithASelectionLeavesThePlayPosition) {
    addLongLanes(1);
    shape(30, 100);
    shared->seek(2);
    shared->selectRange(1, 3);
    view->layoutIfNeeded();
    view->show();
    const auto seeksBefore = player->seeks.size();
    PlayheadView& playhead = view->playhead();
    QTest::mousePress(&playhead, Qt::LeftButton, {}, QPoint(6, 4));
    // The move is built by hand so that it carries the left button as held. It goes 300 points
    // right of the press, which is 3 s, from 2 s to 5 s.
    QMouseEvent move(QEvent::MouseMove, QPointF(306, 4), playhead.mapToGlobal(QPointF(306, 4)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&playhead, &move);
    // The playhead has moved along under the pointer, so the spot the pointer rests on is (6, 4)
    // in the widget again.
    QTest::mouseRelease(&playhead, Qt::LeftButton, {}, QPoint(6, 4));
    EXPECT_EQ(player->seeks.size(), seeksBefore) << "no seek while a range is selected";
    EXPECT_FALSE(shared->selection().has_value()) << "the release's seek cleared the selection instead";
    EXPECT_NEAR(playheadTime(), 5, 0.01);
    // The drag moved just the drawn playhead. Layout places it from the engine's time, which is
    // still 2 s.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_NEAR(playheadTime(), 2, 0.01) << "the next layout pass puts it back";

    // The same gesture with the selection gone: 100 points are 1 s, and this time the engine's
    // position follows during the drag.
    QTest::mousePress(&playhead, Qt::LeftButton, {}, QPoint(6, 4));
    QMouseEvent scrub(QEvent::MouseMove, QPointF(106, 4), playhead.mapToGlobal(QPointF(106, 4)), Qt::NoButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(&playhead, &scrub);
    EXPECT_NEAR(shared->currentTime(), 3, 1e-6) << "without a selection the drag scrubs";
    QTest::mouseRelease(&playhead, Qt::LeftButton, {}, QPoint(106, 4));
}

TEST_F(TimelineLayout, DragAutoScrollInTheBottomBand) {
    shape(30, 100, 20);
    view->show();
    // In the view's coordinates the body ends at 24 + 400, so this is 10 points above its lower
    // edge. The variable is read afresh through mouseLocation, so changing it moves the mouse.
    double mouseY = 24 + 400 - 10;
    view->mouseLocation = [&] { return QPointF(600, mouseY); };
    view->beginDragAutoScroll();
    // Beginning twice must not double the speed: three frames give 48 points, 16 each.
    view->beginDragAutoScroll();
    step(3 * frameSeconds);
    EXPECT_EQ(view->bodyScroll().origin().y(), 48);
    EXPECT_EQ(view->gutterScroll().origin().y(), 48);
    mouseY = 224;
    step(3 * frameSeconds);
    EXPECT_EQ(view->bodyScroll().origin().y(), 48) << "the middle band does nothing";
    // Two seconds are more than enough to reach the end; the scroll has to stop at 1520 and not
    // run past the last row.
    mouseY = 424;
    step(2.0);
    EXPECT_EQ(view->bodyScroll().origin().y(), 1920 - 400) << "to the document end";
    view->endDragAutoScroll();
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(TimelineLayout, KeysSkipTypingAndFollowTheBindings) {
    addLongLanes(1);
    shape(30, 100);
    QWidget window;
    window.resize(1400, 500);
    view->setParent(&window);
    auto* field = new QLineEdit(&window);
    field->setGeometry(1210, 0, 150, 24);
    window.show();
    // The shortcut handling sees keys for the whole window, so with a text field in focus it must
    // leave the letter to the field.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_M);
    EXPECT_EQ(field->text(), "m");
    EXPECT_TRUE(shared->markers().empty()) << "typing adds no marker";

    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_M);
    EXPECT_EQ(shared->markers().size(), 1u);

    // Hiding takes the key handling out and showing puts it back. If a round trip left a second
    // one behind, a single press would add two markers and the count would be three.
    view->hide();
    EXPECT_FALSE(view->keys().isInstalled());
    view->show();
    view->hide();
    view->show();
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_M);
    EXPECT_EQ(shared->markers().size(), 2u) << "one monitor after re-entering";

    // Paused nudge: the playhead moves at once and is revealed with a margin of 80 points.
    shared->seek(9.5);
    view->layoutIfNeeded();
    // The nudge is one second, so the playhead lands at x 1050. Keeping 80 points free to its
    // right takes an origin of 1050 + 80 - 1000 = 130.
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_NEAR(shared->currentTime(), 10.5, 1e-6);
    EXPECT_EQ(view->bodyScroll().origin().x(), 130);
    EXPECT_NEAR(playheadTime(), 10.5, 0.01);
    shared->seek(0);
    view->bodyScroll().scrollTo(QPointF(0, 0));
    const auto seeks = player->seeks.size();
    // The engine still gets its seek, although the playhead is at the start already and nothing on
    // screen moves.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(view->bodyScroll().origin().x(), 0) << "already at the start: no placement, no scroll";
    EXPECT_EQ(player->seeks.size(), seeks + 1);

    // Two actions share one key and these are the sole bindings. The marker count stays at two, so
    // the press reaches one action and not both.
    TimelineKeyBindings::Map map;
    map.insert_or_assign(TimelineShortcut::playPause, KeyShortcut("m"));
    map.insert_or_assign(TimelineShortcut::addMarker, KeyShortcut("m"));
    view->keys().setBindings(TimelineKeyBindings(map));
    QTest::keyClick(view.get(), Qt::Key_M);
    EXPECT_EQ(shared->markers().size(), 2u);
    EXPECT_TRUE(shared->isPlaying()) << "the action declared first wins";
    shared->pause();
    // The fixture owns the view, and the window on the stack would delete it as a child. Taking it
    // out first prevents a second deletion.
    view->setParent(nullptr);
}

TEST_F(TimelineLayout, WindowsPublishOncePerTurn) {
    view->setResolvedWaveformBackend(waveform_backend::Resolved::metal);
    shape(30, 100, 40);
    EXPECT_FALSE(view->windows().rowWindow().visibleRows().has_value()) << "nothing before the first turn";
    settleAll();
    // Rows 0 to 4 and the first 1000 points are on screen. The published ranges reach further, so
    // that content is ready before it scrolls in, and stop at zero.
    EXPECT_EQ(view->windows().rowWindow().visibleRows(), (ClosedRange<int>{0, 10}));
    EXPECT_EQ(view->windows().gutterRowWindow().visibleRows(), (ClosedRange<int>{0, 10}));
    EXPECT_EQ(view->windows().columnWindow().visiblePoints(), (ClosedRange<double>{0, 2000}));
    const int before = view->windows().rowPublishes();
    // Three scrolls within one turn collapse into one publish made from the last position. At y
    // 900 rows 9 to 13 are on screen, and 4 to 19 surrounds them.
    for (double y : {300.0, 600.0, 900.0})
        view->bodyScroll().scrollTo(QPointF(0, y));
    settleAll();
    EXPECT_EQ(view->windows().rowPublishes(), before + 1);
    EXPECT_EQ(view->windows().rowWindow().visibleRows(), (ClosedRange<int>{4, 19})) << "the last decision";
}

} // namespace
} // namespace norvi::editor::viewtests
