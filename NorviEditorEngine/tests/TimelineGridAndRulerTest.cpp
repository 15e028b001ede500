/*
 * Checks where the time grid, the row hairlines, the ruler ticks and the playhead handle sit, and
 * what mouse input on the ruler and the playhead reports. Grid tests configure a view and read
 * back its computed lines, while one ruler test renders into an image and compares pixels. Gesture
 * tests log callbacks as text, so that one comparison covers their order, number and values. Most
 * positions assume 100 points per second, so x = 300 is 3 s.
 */
#include "NorviEditorEngine/Views/Playhead/PlayheadView.h"
#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvi::editor {
namespace {

using Rung = EditorInk::GridRung;
using Mode = MultiTrackEngine::GridMode;

// Drops the positions and keeps the order, so a whole grid can be compared with a plain list of
// strengths.
std::vector<Rung> rungsOf(const std::vector<GridlineView::GridLine>& lines) {
    std::vector<Rung> out;
    for (const auto& line : lines)
        out.push_back(line.rung);
    return out;
}

// Builds a view that draws time lines over clips; the default role is the backdrop, which has
// none. The application must exist before any widget is made, hence the first call. A snap of 0
// yields no seconds grid, which suits the musical tests because their lines come from the grid
// division.
std::unique_ptr<GridlineView> grid(double width, double snap, double pps = 100) {
    viewtests::viewApplication();
    auto view = std::make_unique<GridlineView>();
    view->setRole(GridlineView::Role::gridOverClips);
    view->resize(int(width), 200);
    view->setPointsPerSecond(pps);
    view->setSnapInterval(snap);
    return view;
}

TEST(GridlineViewLines, SecondsGridStrengthFollowsTheRulerStep) {
    // 400 points show 4 s, and the lines at both ends count: 0, 1, 2, 3 and 4 s make five.
    auto whole = grid(400, 1);
    ASSERT_EQ(whole->lines().size(), 5u);
    EXPECT_EQ(whole->lines()[1].x, 100);
    EXPECT_EQ(rungsOf(whole->lines()), std::vector<Rung>(5, Rung::bar)) << "q = 1: every line major";

    auto quarters = grid(400, 0.25);
    ASSERT_EQ(quarters->lines().size(), 17u);
    EXPECT_EQ(quarters->lines()[1].x, 25);
    for (std::size_t i = 0; i < 17; ++i)
        EXPECT_EQ(quarters->lines()[i].rung, i % 4 == 0 ? Rung::bar : Rung::beat) << i;

    // 1 / 0.3 is not a whole number, so no regular line pattern matches the ruler and even the
    // line at 0 stays weak.
    auto odd = grid(400, 0.3);
    EXPECT_EQ(rungsOf(odd->lines()), std::vector<Rung>(odd->lines().size(), Rung::beat))
        << "q = 3.33: all minor";

    // The dense limit: max(4, width / 240) points between lines.
    EXPECT_TRUE(grid(2400, 0.09)->lines().empty()) << "9 points is under 10 in a 2400-point view";
    // 10 points is exactly the limit of 2400 / 240, so the limit itself is still allowed. In the
    // 600-point view 600 / 240 is 2.5 and the floor of 4 applies instead.
    EXPECT_FALSE(grid(2400, 0.1)->lines().empty());
    EXPECT_FALSE(grid(600, 0.04)->lines().empty()) << "4 points is enough in a 600-point view";
    EXPECT_TRUE(grid(400, 0)->lines().empty());

    auto scrolled = grid(400, 1);
    // The line for 2 s sits at 200 - 150 = 50. The one for 1 s would fall at -50 and is left out.
    scrolled->setContentOffsetX(150);
    EXPECT_EQ(scrolled->lines().front().x, 50) << "lines sit at content time, in view coordinates";
}

TEST(GridlineViewLines, MusicalGridRungsAndLimits) {
    // The expected counts place a beat every 50 points and a bar every 200, so a sixteenth is 12.5
    // points. The limit here is 3000 / 240 = 12.5, so the subdivisions just pass; a slightly wider
    // view would lose them.
    auto view = grid(3000, 0);
    view->setGridMode(Mode::musical);
    view->setGridDivision(GridDivision::note(16));
    const auto& lines = view->lines();
    int subdivisions = 0, beats = 0, bars = 0;
    for (const auto& line : lines) {
        const double x = line.x;
        switch (line.rung) {
        case Rung::subdivision:
            ++subdivisions;
            // Multiples of 12.5 are exact in binary, so comparing the remainder with zero needs no
            // tolerance.
            EXPECT_NE(std::fmod(x, 50), 0);
            break;
        case Rung::beat:
            ++beats;
            EXPECT_EQ(std::fmod(x, 50), 0);
            EXPECT_NE(std::fmod(x, 200), 0);
            break;
        case Rung::bar:
            ++bars;
            EXPECT_EQ(std::fmod(x, 200), 0);
            break;
        }
    }
    EXPECT_EQ(bars, 16);          // 0 ... 3000 every 200
    EXPECT_EQ(beats, 45);         // 61 beat positions less the bars
    EXPECT_EQ(subdivisions, 180); // 3 of every 4 sixteenths
    view->resize(4000, 200);
    const auto wide = rungsOf(view->lines());
    EXPECT_EQ(std::count(wide.begin(), wide.end(), Rung::subdivision), 0)
        << "12.5 points is under the 16.7-point limit of a 4000-point view";

    // At 800 points the density limit is only its floor of 4 points, so the lack of subdivisions
    // below comes from the division and not from crowding.
    auto compound = grid(800, 0);
    compound->setGridMode(Mode::musical);
    compound->setTempo(Tempo(120, TimeSignature(6, 8)));
    compound->setGridDivision(GridDivision::note(4));
    const auto rungs = rungsOf(compound->lines());
    EXPECT_EQ(std::count(rungs.begin(), rungs.end(), Rung::subdivision), 0)
        << "a quarter is coarser than the 6/8 beat";
    EXPECT_GT(std::count(rungs.begin(), rungs.end(), Rung::beat), 0);
}

TEST(GridlineViewRows, BackdropHairlinesFollowTheVerticalOffset) {
    viewtests::viewApplication();
    GridlineView backdrop;
    backdrop.resize(400, 200);
    EXPECT_EQ(backdrop.rowLines().front(), 95);
    EXPECT_EQ(backdrop.rowLines().size(), 4u) << "rows also below the last track";
    // Scrolling down by 10 moves the first hairline from 95 to 85: rows are placed in content
    // space and then shifted by the offset.
    backdrop.setContentOffsetY(10);
    EXPECT_EQ(backdrop.rowLines().front(), 85);
    EXPECT_TRUE(backdrop.lines().empty()) << "the backdrop draws no time grid";
    // A row height of zero gives no spacing to step by, so the list has to be empty.
    backdrop.setRowHeight(0);
    EXPECT_TRUE(backdrop.rowLines().empty());
    EXPECT_FALSE(backdrop.showsBackground());
}

// The application comes from the base class, which is constructed before the ruler member; a
// widget cannot be made without it. Each callback appends one line to calls.
struct RulerRig : viewtests::WithApplication {
    RulerRig() {
        ruler.resize(1000, 24);
        ruler.setVisibleRect(QRectF(0, 0, 1000, 24));
        ruler.onSeek = [this](double t) { calls.push_back("seek " + fmt(t)); };
        ruler.onSelectRange = [this](double a, double b) {
            calls.push_back("range " + fmt(a) + " " + fmt(b));
        };
        ruler.onSelectRangePreview = [this](double a, double b) {
            calls.push_back("preview " + fmt(a) + " " + fmt(b));
        };
        ruler.onRenameMarker = [this](const kadro::Uuid& id) { calls.push_back("rename " + id.text()); };
    }
    // Six significant digits without trailing zeros hide rounding noise in the times, so 504
    // points reads as 5.04.
    static std::string fmt(double t) { return QString::number(t, 'g', 6).toStdString(); }
    TimeRulerView ruler;
    std::vector<std::string> calls;
};

TEST(TimeRulerGestures, MarkerAndEdgeHitTests) {
    RulerRig rig;
    // The markers sit at x = 100 and x = 112, so 106 is 6 points from both. That is the widest
    // distance that still hits, and a tie as well.
    const Marker a{kadro::Uuid::random(), 1.0, "A"}, b{kadro::Uuid::random(), 1.12, "B"};
    rig.ruler.setMarkers({a, b});
    EXPECT_EQ(rig.ruler.markerNear(106)->id, a.id) << "6 points away: hit; equal distances: the earlier";
    EXPECT_EQ(rig.ruler.markerNear(93.5), std::nullopt) << "6.5 points away";
    // The edges lie at 200 and 212, which makes 206 the same kind of tie, and 212 a direct hit on
    // the end.
    rig.ruler.setSelection(TimeRange(2.0, 2.12));
    EXPECT_EQ(rig.ruler.selectionEdgeNear(206), TimeRulerView::Edge::start) << "a tie grabs the start edge";
    EXPECT_EQ(rig.ruler.selectionEdgeNear(212), TimeRulerView::Edge::end);
    rig.ruler.setPointsPerSecond(0);
    EXPECT_EQ(rig.ruler.selectionEdgeNear(200), std::nullopt);
}

TEST(TimeRulerGestures, ClicksDragsEdgesAndDoubleClicks) {
    RulerRig rig;
    // A move of 3 points is still a click and seeks to the press position, 3 s and not 3.03 s. At
    // 3.5 points it becomes a range drag. The range is reported anchor first, so dragging left to
    // 250 gives 3 then 2.5, unsorted. A press at -40 is held at 0.
    rig.ruler.press(300, 1);
    rig.ruler.drag(303);
    rig.ruler.release(303);
    rig.ruler.press(300, 1);
    rig.ruler.drag(303.5);
    rig.ruler.drag(250);
    rig.ruler.release(250);
    rig.ruler.press(-40, 1);
    rig.ruler.release(-40);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"seek 3", "preview 3 3.035", "preview 3 2.5",
                                                   "range 3 2.5", "seek 0"}));

    rig.calls.clear();
    rig.ruler.setSelection(TimeRange(5, 6));
    // 504 is 4 points from the start edge at 500, close enough to grab it. The end at 6 s becomes
    // the anchor, and the release commits 6 to 5.04 even though there was no drag.
    rig.ruler.press(504, 1);
    rig.ruler.release(504);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"range 6 5.04"}))
        << "an edge press commits from the other edge";

    rig.calls.clear();
    const Marker m{kadro::Uuid::random(), 7.25, "M"};
    rig.ruler.setMarkers({m});
    // The marker sits at x = 725. A click 2 points beside it yields 7.25 and not the 7.27 under
    // the pointer.
    QTest::mouseClick(&rig.ruler, Qt::LeftButton, {}, QPoint(727, 10));
    // The double click is sent as a bare event, because QTest's own helper would add further
    // presses and releases and so blur the count of seeks. The release that follows must not seek
    // either.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(727, 10), rig.ruler.mapToGlobal(QPointF(727, 10)),
                       Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&rig.ruler, &second);
    QTest::mouseRelease(&rig.ruler, Qt::LeftButton, {}, QPoint(727, 10));
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"seek 7.25", "rename " + m.id.text()}))
        << "a marker click seeks to its exact time; the double click renames without seeking";
}

TEST(TimeRulerGestures, SecondsLabelsRunPastTheContentToTheVisibleEnd) {
    RulerRig rig;
    // 1000 points show 10 s, so nine tenths of the ruler lie past the content.
    rig.ruler.setTotalDuration(1);
    QImage image(rig.ruler.size(), QImage::Format_ARGB32_Premultiplied);
    rig.ruler.render(&image);
    // x = 950 is halfway between the ticks for 9 s and 10 s and serves as the colour of an empty
    // spot.
    const QRgb background = image.pixel(950, 20);
    EXPECT_NE(image.pixel(900, 24 - 1 - 4), background) << "the tick at 9 s, past the 1 s of content";
    rig.ruler.setPointsPerSecond(0);
    // Wipes the first picture, so that its tick cannot be mistaken for output of the second
    // render.
    image.fill(Qt::black);
    rig.ruler.render(&image);
    EXPECT_EQ(image.pixel(900, 24 - 1 - 4), background) << "no scale without a scale";
}

TEST(TimeRulerGestures, AccessibilityValueNamesTheScale) {
    RulerRig rig;
    EXPECT_EQ(rig.ruler.accessibilityValue(), "Minutes and seconds");
    rig.ruler.setGridMode(Mode::musical);
    // 119.5 is rounded to 120 in the spoken value. The tempo appears only in the musical mode.
    rig.ruler.setTempo(Tempo(119.5, TimeSignature::common));
    EXPECT_EQ(rig.ruler.accessibilityValue(), "Bars and beats, Tempo 120 BPM");
}

TEST(PlayheadViewScrub, HandleBandOnlyAndClampedAtZero) {
    viewtests::viewApplication();
    PlayheadClipView clip;
    clip.resize(400, 200);
    // The clip is the parent and deletes the playhead, so the raw pointer must not be deleted
    // here.
    auto* playhead = new PlayheadView(&clip);
    // The playhead is 12 points wide, so its centre is at 106; scrub positions are reported for
    // the centre in the clip's coordinates.
    playhead->setGeometry(100, 0, 12, 200);
    clip.show();
    EXPECT_TRUE(playhead->hitsHandle(QPointF(106, 5)));
    EXPECT_FALSE(playhead->hitsHandle(QPointF(106, 50))) << "the line lets clicks through";
    EXPECT_EQ(clip.childAt(50, 50), nullptr);
    EXPECT_FALSE(clip.mask().contains(QPoint(50, 5))) << "the container never takes a click";
    EXPECT_TRUE(clip.mask().contains(QPoint(103, 5)));

    std::vector<std::string> calls;
    playhead->onScrubBegan = [&] { calls.push_back("began"); };
    playhead->onScrubMoved = [&](double x) { calls.push_back("moved " + std::to_string(int(x))); };
    playhead->onScrubEnded = [&](double x) { calls.push_back("ended " + std::to_string(int(x))); };
    QTest::mousePress(playhead, Qt::LeftButton, {}, QPoint(6, 4));
    QTest::mouseRelease(playhead, Qt::LeftButton, {}, QPoint(6, 4));
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "ended 106"})) << "no motion, no move";

    calls.clear();
    QTest::mousePress(playhead, Qt::LeftButton, {}, QPoint(6, 4));
    // -500 is relative to the playhead, so the centre would land far left of the clip. It is held
    // at 0, which puts the left edge at 0 - 12 / 2 = -6. The release at local x = 6 is then again
    // 0 in the clip.
    QMouseEvent far(QEvent::MouseMove, QPointF(-500, 4), playhead->mapToGlobal(QPointF(-500, 4)),
                    Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(playhead, &far);
    QTest::mouseRelease(playhead, Qt::LeftButton, {}, QPoint(6, 4));
    EXPECT_EQ(playhead->x(), -6) << "the centre stops at 0";
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "moved 0", "ended 0"}));
}

} // namespace
} // namespace norvi::editor
