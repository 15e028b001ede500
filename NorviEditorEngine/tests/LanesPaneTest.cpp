/*
 * Drives the lanes pane with mouse events and a hand-stepped animation clock, and reads the
 * outcome from the pane and the engine. Some tests fill a MultiTrackLanesContent by hand to check
 * its geometry and click rules. The others add lanes, build the view, make a gesture or change the
 * engine, and call settleAll before looking at the settled result. settleAll brings the view up to
 * date but leaves animations at their start; step moves them on. Lanes are 80 points high, and a
 * second is 100 points wide unless a test changes it.
 */
#include "MultiTrackViewFixtures.h"

#include "NorviEditorEngine/Views/Motion/EditorSpring.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QGraphicsOpacityEffect>

namespace norvi::editor::viewtests {
namespace {

class LanesPane : public MultiTrackViewTest {
protected:
    // One lane per list of (start, seconds) clips.
    std::vector<Track> addLanes(const std::vector<std::vector<std::pair<double, double>>>& lanes) {
        const auto file = wav("tone.wav", enginetests::spans(8000, {{10.0, 0.5f}}));
        std::vector<TrackPlacement> placements;
        for (const auto& clips : lanes) {
            TrackPlacement lane{"lane " + std::to_string(placements.size()), {"cat", 0x336699}, {}};
            for (const auto& [start, seconds] : clips)
                lane.clips.push_back({kadro::Uuid::random(), file, start, 0, seconds, std::nullopt});
            placements.push_back(lane);
        }
        // The result lists the engine's whole set of lanes, not just the new ones, so after a
        // second call the added lane is found at the back. It is a copy, and later edits do not
        // show in it.
        run(shared->addTracks(placements));
        return shared->tracks();
    }
    // Where a clip's card is, in its own coordinates, `dx` points into it.
    QPoint inCard(double dx = 30) const { return QPoint(int(dx), 40); }
};

TEST_F(LanesPane, ProjectedLanesRoundHalvesAwayAndClamp) {
    MultiTrackLanesContent content;
    content.tracks.resize(3);
    content.cardHeight = 80;
    // Moves are in rows from lane 1. Half a row, 40 points, is enough to change lanes either way:
    // 0.5 gives lane 2 and -0.5 lane 0, while 0.49 stays. Nine rows either way stop at the outer
    // lanes.
    const std::vector<std::pair<double, int>> cases{{0.49, 1}, {0.5, 2}, {-0.5, 0}, {-0.49, 1},
                                                    {9.0, 2},  {-9, 0},  {1.49, 2}, {0, 1}};
    for (const auto& [rows, expected] : cases)
        EXPECT_EQ(content.projectedLane(1, rows * 80), expected) << rows << " rows";
    content.cardHeight = 0;
    EXPECT_EQ(content.projectedLane(1, 500), 1) << "rows without height keep the source";
    content.cardHeight = 80;
    content.tracks.clear();
    EXPECT_EQ(content.projectedLane(0, 10), -1) << "no lanes";
}

TEST_F(LanesPane, TouchingFitsAndOverlappingDoesNot) {
    // The dragged clip covers 2 to 4 s. Lane 1 is taken from 0 to 2 and 4 to 6, which just touches
    // it; lane 2 from 3 to 5, which overlaps by a second.
    const auto tracks = addLanes({{{2, 2}}, {{4, 2}, {0, 2}}, {{3, 2}}});
    MultiTrackLanesContent content;
    content.tracks = tracks;
    const ClipDrag drag{tracks[0].clips[0].id, 0, 1};
    EXPECT_TRUE(content.laneFitsDraggedClip(1, drag)) << "ends exactly where the others start and end";
    EXPECT_FALSE(content.laneFitsDraggedClip(2, drag));
    EXPECT_FALSE(content.laneFitsDraggedClip(3, drag)) << "outside the lanes";
    EXPECT_FALSE(content.laneFitsDraggedClip(-1, drag));
    EXPECT_FALSE(content.laneFitsDraggedClip(1, {kadro::Uuid::random(), 0, 1})) << "a clip no longer there";
}

TEST_F(LanesPane, DropsMoveAcrossLanesWhereAllowedAndFitting) {
    // The second clip keeps lane 0 occupied after the move, so the expected index does not hang on
    // what happens to an emptied lane.
    const auto tracks = addLanes({{{2, 2}, {6, 1}}, {{4, 2}}, {{3, 2}}});
    makeView();
    const kadro::Uuid moved = tracks[0].clips[0].id;
    TrackCardView& view = card(moved);
    PointerDrag pointer(view, inCard());
    // Offsets count from the press, not from the last move. 30 points is 0.375 of a lane and still
    // projects to the source; 80 is one whole lane.
    pointer.moveBy({0, 30});
    pointer.moveBy({0, 80});
    ASSERT_TRUE(lanes().clipDrag());
    EXPECT_EQ(lanes().clipDrag()->sourceLane, 0);
    EXPECT_EQ(lanes().clipDrag()->targetLane, 1);
    EXPECT_TRUE(view.card().isLifted(false));
    EXPECT_TRUE(layout().isAutoScrolling()) << "the edge scroller runs while the card is dragged";
    pointer.releaseBy({0, 80});
    settleAll();
    EXPECT_FALSE(lanes().clipDrag());
    EXPECT_FALSE(layout().isAutoScrolling());
    EXPECT_EQ(laneOf(moved), 1) << "touching clips fit";
    EXPECT_DOUBLE_EQ(clipOf(moved).startTime, 2) << "a lane move keeps the time";
}

TEST_F(LanesPane, CardsSlideIntoTheirNewLanesOnTheSpring) {
    const auto tracks = addLanes({{{2, 2}}, {{4, 2}}, {{6, 1}}});
    makeView();
    const kadro::Uuid first = tracks[0].clips[0].id, second = tracks[1].clips[0].id;
    // Taken before the reorder, because the slide is measured from the old places.
    const QRect top = placed(card(first)), middle = placed(card(second));
    shared->moveTrack(tracks[0].id, 1);
    settleAll();
    EXPECT_TRUE(lanes().isSliding(first));
    EXPECT_EQ(placed(card(first)).y(), top.y()) << "a reorder starts where the cards were";
    EXPECT_EQ(placed(card(second)).y(), middle.y());
    step(0.1);
    EXPECT_GT(placed(card(first)).y(), top.y());
    EXPECT_LT(placed(card(second)).y(), middle.y());
    step(EditorSpring::reorder().settlingTime());
    EXPECT_FALSE(lanes().isSliding(first));
    EXPECT_EQ(placed(card(first)).y(), middle.y());
    EXPECT_EQ(placed(card(second)).y(), top.y());
    EXPECT_EQ(placed(card(first)).x(), top.x()) << "in time where it was";

    pps = 50;
    view->evaluate();
    settleAll();
    EXPECT_FALSE(lanes().isSliding(first)) << "a zoom moves the cards at once";

    ReduceMotion::set(true);
    // Undoes the earlier move, so the first card belongs at the top again; no step is needed
    // before checking.
    shared->moveTrack(tracks[0].id, -1);
    settleAll();
    EXPECT_FALSE(lanes().isSliding(first)) << "reduce motion: at once";
    EXPECT_EQ(placed(card(first)).y(), top.y());
    // The setting is global and has to be put back, or later tests would run without animations.
    // An ASSERT between the two calls could skip this.
    ReduceMotion::set(false);
}

TEST_F(LanesPane, CardsOfLanesThatComeAndGoFade) {
    const auto tracks = addLanes({{{2, 2}}, {{4, 2}}});
    makeView();
    const auto opacity = [](const QWidget* card) {
        // A card without an effect is drawn at full opacity, so it counts as 1.
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    // A QPointer turns null when the widget is deleted, which is how the end of the fade is seen.
    QPointer<QWidget> going = &card(tracks[1].clips[0].id);
    const QRect where = placed(*going);
    shared->removeTrack(tracks[1].id);
    settleAll();
    ASSERT_TRUE(going) << "a removed lane's card stays while it fades out";
    // The pane drops the card from its lookup at once, so the test follows the fading widget
    // through the pointer it took earlier.
    EXPECT_EQ(lanes().cardView(tracks[1].clips[0].id), nullptr);
    EXPECT_TRUE(going->testAttribute(Qt::WA_TransparentForMouseEvents));
    step(0.1);
    ASSERT_TRUE(going);
    EXPECT_EQ(placed(*going), where);
    EXPECT_GT(opacity(going), 0);
    EXPECT_LT(opacity(going), 1);
    step(MultiTrackLanesPane::rowFadeSeconds);
    EXPECT_FALSE(going) << "gone once faded";

    addLanes({{{1, 1}}});
    settleAll();
    const kadro::Uuid added = shared->tracks().back().clips[0].id;
    EXPECT_LT(opacity(&card(added)), 0.2) << "a new lane fades in";
    step(MultiTrackLanesPane::rowFadeSeconds + 0.02);
    EXPECT_EQ(opacity(&card(added)), 1);
    EXPECT_FALSE(lanes().isFadingRows());
}

TEST_F(LanesPane, DropHighlightsCrossfadeAsTheTargetMoves) {
    const auto tracks = addLanes({{{2, 2}}, {{5, 1}}, {{2, 1}}});
    makeView();
    PointerDrag pointer(card(tracks[0].clips[0].id), inCard());
    pointer.moveBy({0, 30});
    EXPECT_EQ(lanes().highlightLevel(0), 0) << "the source lane is never highlighted";
    pointer.moveBy({0, 80});
    ASSERT_EQ(lanes().clipDrag()->targetLane, 1);
    EXPECT_EQ(lanes().highlightLevel(1), 0) << "a new target fades in";
    // Halfway through, a linear fade would stand at 0.5; more than that shows the ease-out.
    step(MultiTrackLanesPane::highlightSeconds / 2);
    EXPECT_GT(lanes().highlightLevel(1), 0.5) << "ease-out";
    EXPECT_LT(lanes().highlightLevel(1), 1);
    step(MultiTrackLanesPane::highlightSeconds);
    EXPECT_EQ(lanes().highlightLevel(1), 1);
    pointer.moveBy({0, 160});
    EXPECT_EQ(lanes().highlightLevel(1), 1);
    EXPECT_EQ(lanes().highlightLevel(2), 0);
    step(MultiTrackLanesPane::highlightSeconds / 2);
    EXPECT_GT(lanes().highlightLevel(2), 0);
    EXPECT_LT(lanes().highlightLevel(1), 1) << "while the old one fades out";
    step(MultiTrackLanesPane::highlightSeconds);
    EXPECT_EQ(lanes().highlightLevel(1), 0);
    EXPECT_EQ(lanes().highlightLevel(2), 1);

    ReduceMotion::set(true);
    pointer.moveBy({0, 80});
    EXPECT_EQ(lanes().highlightLevel(1), 1) << "reduce motion: at once";
    EXPECT_EQ(lanes().highlightLevel(2), 0);
    ReduceMotion::set(false);
    // Reduce motion is off again by now, so the instant clear comes from the drop itself. The
    // offset of zero puts the pointer back over the source lane.
    pointer.releaseBy({0, 0});
    EXPECT_EQ(lanes().highlightLevel(1), 0) << "a drop clears it at once";
}

TEST_F(LanesPane, ADroppedCardSlidesFromThePointerIntoItsLane) {
    const auto tracks = addLanes({{{2, 2}, {6, 1}}, {{4, 2}}});
    makeView();
    const kadro::Uuid moved = tracks[0].clips[0].id;
    const QRect rest = placed(card(moved));
    PointerDrag pointer(card(moved), inCard());
    pointer.moveBy({0, 30});
    // 100 points project to 1.25 lanes, rounded to lane 1. The slide thus starts 100 points below
    // the old place and ends 80 below it.
    pointer.moveBy({0, 100});
    pointer.releaseBy({0, 100});
    settleAll();
    ASSERT_EQ(laneOf(moved), 1);
    EXPECT_NEAR(placed(card(moved)).center().y(), rest.center().y() + 100, 2) << "from where it was let go";
    step(EditorSpring::reorder().settlingTime() + 0.02);
    EXPECT_EQ(placed(card(moved)).topLeft(), rest.topLeft() + QPoint(0, 80));
}

TEST_F(LanesPane, ARefusedLaneMoveLeavesTheClipWhereItWas) {
    const auto tracks = addLanes({{{2, 2}, {6, 1}}, {{3, 2}}});
    makeView();
    const kadro::Uuid moved = tracks[0].clips[0].id;
    // 40 points is 0.4 s, so the clip would cover 2.4 to 4.4 s and still overlap the one at 3 to
    // 5. The move is refused as a whole.
    drag(card(moved), inCard(), inCard() + QPoint(40, 85));
    settleAll();
    EXPECT_EQ(laneOf(moved), 0);
    EXPECT_DOUBLE_EQ(clipOf(moved).startTime, 2) << "the horizontal part of a refused drop is lost";
}

TEST_F(LanesPane, WithoutLaneMovesTheDropMovesInTimeOnItsLane) {
    // Lane 1 has room at the drop time, so the option alone keeps the clip on its lane.
    const auto tracks = addLanes({{{2, 2}}, {{9, 1}}});
    options.allowsClipLaneMove = false;
    makeView();
    const kadro::Uuid moved = tracks[0].clips[0].id;
    TrackCardView& view = card(moved);
    PointerDrag pointer(view, inCard());
    pointer.moveBy({100, 10}); // horizontal first: a move
    pointer.moveBy({100, 80});
    ASSERT_TRUE(lanes().clipDrag());
    EXPECT_EQ(lanes().clipDrag()->targetLane, 1) << "the highlight still follows the pointer";
    pointer.releaseBy({100, 80});
    settleAll();
    EXPECT_EQ(laneOf(moved), 0);
    EXPECT_GT(clipOf(moved).startTime, 2) << "moved in time on its own lane";
}

TEST_F(LanesPane, ADropBackOnTheSourceLaneMovesInTimeWithTheEngineSnap) {
    const auto tracks = addLanes({{{2, 2}}, {{9, 1}}});
    makeView();
    const kadro::Uuid moved = tracks[0].clips[0].id;
    drag(card(moved), inCard(), inCard() + QPoint(140, 0)); // 1.4 s at 100 points a second
    settleAll();
    EXPECT_DOUBLE_EQ(clipOf(moved).startTime, 3) << "3.4 s snapped to the one-second grid";
    // Snapping starts switched on. With it off, 45 points back from 3 s lands on 2.55.
    shared->toggleSnap();
    drag(card(moved), inCard(), inCard() + QPoint(-45, 0));
    settleAll();
    EXPECT_NEAR(clipOf(moved).startTime, 2.55, 1e-9);
}

TEST_F(LanesPane, EmptySpaceClicksSelectLanesAndSeek) {
    const auto tracks = addLanes({{{0, 1}}, {{0, 1}}, {{0, 1}}});
    makeView();
    MultiTrackLanesPane& pane = lanes();
    const auto click = [&](int lane, Qt::KeyboardModifiers keys) {
        // 500 points is 5 s, well past the clips that end at 1 s, and the 40 added puts the click
        // in the middle of the lane.
        const QPoint at = pane.fromContent(QPointF(500, lane * 80 + 40)).toPoint();
        QTest::mousePress(&pane, Qt::LeftButton, keys, at);
        QTest::mouseRelease(&pane, Qt::LeftButton, keys, at);
    };
    const auto selected = [&] { return shared->selectedTrackIDs(); };
    const QPoint at = pane.fromContent(QPointF(500, 1 * 80 + 40)).toPoint();
    QTest::mousePress(&pane, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, at + QPoint(3, 0));
    EXPECT_TRUE(selected().empty()) << "a 3-point drag does nothing";
    click(1, {});
    EXPECT_EQ(selected(), MultiTrackEngine::UuidSet{tracks[1].id});
    EXPECT_DOUBLE_EQ(player->seeks.back(), 5.0);
    const auto seeks = player->seeks.size();
    // On macOS Qt reports the command key as ControlModifier and the control key as MetaModifier.
    click(2, Qt::ControlModifier);
    EXPECT_EQ(selected(), (MultiTrackEngine::UuidSet{tracks[1].id, tracks[2].id})) << "command toggles";
    click(0, Qt::ShiftModifier);
    EXPECT_EQ(selected().size(), 3u) << "shift extends from the anchor (lane 2) to lane 0";
    click(1, Qt::AltModifier);
    click(1, Qt::MetaModifier);
    EXPECT_EQ(selected().size(), 3u) << "option and control do nothing";
    EXPECT_EQ(player->seeks.size(), seeks) << "only a plain click seeks";
}

TEST_F(LanesPane, AClickOnEmptySpaceToleratesUnderThreePoints) {
    const auto tracks = addLanes({{{0, 1}}});
    MultiTrackLanesContent content;
    content.tracks = tracks;
    content.engine = shared;
    content.pointsPerSecond = 100;
    // The limit holds for each axis and not for the distance, which is about 4.1 points here.
    content.clickEmptySpace(tracks[0], QPointF(250, 10), QSizeF(2.9, -2.9), {});
    EXPECT_EQ(shared->selectedTrackIDs().size(), 1u) << "2.9 points is a click";
    EXPECT_DOUBLE_EQ(player->seeks.back(), 2.5);
    shared->selectTrack(std::nullopt);
    content.clickEmptySpace(tracks[0], QPointF(250, 10), QSizeF(0, 3), {});
    EXPECT_TRUE(shared->selectedTrackIDs().empty()) << "3 points is a drag";
    content.clickEmptySpace(tracks[0], QPointF(-40, 10), {}, {});
    EXPECT_DOUBLE_EQ(player->seeks.back(), 0) << "a negative time seeks to 0";
}

TEST_F(LanesPane, DimRangesDrawOverTheirLane) {
    const auto tracks = addLanes({{{0, 4}}, {{0, 4}}});
    // Ranges are in seconds: 1 to 2.5 becomes x 100 and width 150. 3 to 2 keeps its start at x 300
    // and has its width held at 0.
    options.laneDimRanges[tracks[1].id] = {{1, 2.5}, {3, 2}};
    makeView();
    const MultiTrackLanesContent& content = lanes().content();
    EXPECT_TRUE(content.dimOverlays(content.tracks[0]).empty());
    EXPECT_EQ(content.dimOverlays(content.tracks[1]),
              (std::vector<QRectF>{QRectF(100, 0, 150, 80), QRectF(300, 0, 0, 80)}))
        << "an inverted range draws no width";
    MultiTrackLanesContent unscaled = content;
    unscaled.pointsPerSecond = 0;
    EXPECT_TRUE(unscaled.dimOverlays(unscaled.tracks[1]).empty());
    const QImage image = layout().grab().toImage();
    // Two points on the same card at the same height, at 1.5 s inside the dimmed range and 0.5 s
    // before it, so that the overlay accounts for the darker one.
    const QPoint dimmed = lanes().mapTo(&layout(), lanes().fromContent(QPointF(150, 80 + 70)).toPoint());
    const QPoint clear = lanes().mapTo(&layout(), lanes().fromContent(QPointF(50, 80 + 70)).toPoint());
    EXPECT_LT(qGray(image.pixel(dimmed)), qGray(image.pixel(clear)));
}

TEST_F(LanesPane, SweepsPreviewAndCommitARangeInSeconds) {
    const auto tracks = addLanes({{{1, 4}}});
    // With moving in time switched off, a sideways drag on a card sweeps out a range.
    options.allowsClipHorizontalMove = false;
    makeView();
    // Turned off so that 1.5 s is not drawn to the one-second grid.
    shared->toggleSnap();
    std::vector<std::optional<TimeRange>> reported;
    auto withReport = options;
    withReport.onSelectingRange = [&](std::optional<TimeRange> r) { reported.push_back(r); };
    // Has to come before the card reference below, whose name hides the fixture's view.
    view->setOptions(withReport);
    TrackCardView& view = card(tracks[0].clips[0].id);
    // The press is 50 points into a card that starts at 1 s, so at 1.5 s; 150 points further is 3
    // s.
    PointerDrag pointer(view, inCard(50));
    pointer.moveBy({150, 2});
    EXPECT_EQ(view.card().dragMode(), ClipBodyDrag::Mode::select);
    EXPECT_FALSE(view.card().isLifted(false)) << "a sweep neither moves nor lifts";
    EXPECT_EQ(placed(view).topLeft(), lanes().fromContent(QPointF(100, 5)).toPoint());
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), TimeRange(1.5, 3.0));
    pointer.releaseBy({150, 2});
    EXPECT_EQ(shared->selection(), TimeRange(1.5, 3.0));
    // An empty report marks the end of the preview, while the range itself stays as the engine's
    // selection.
    EXPECT_EQ(reported.back(), std::nullopt);
}

} // namespace
} // namespace norvi::editor::viewtests
