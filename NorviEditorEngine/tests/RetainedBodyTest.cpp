/*
 * Compares two pictures of a playing multi-track editor: one that uses the retained layer's kept
 * pixels, and one painted with that layer hidden. The layer counts the frames it painted whole and
 * those it made by scrolling, so the tests can tell which path a frame took as well as whether it
 * looks right. A test first calls shown() to let waveforms and layer settle, then reads the
 * counters, makes its change and grabs the window. The call to fresh() comes last, since it paints
 * the window again.
 */
#include "MultiTrackViewFixtures.h"

#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RetainedBodyLayer.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <string>

namespace norvi::editor::viewtests {
namespace {

// Pixels that differ by more than antialiasing's rounding in any channel.
int differingPixels(const QImage& a, const QImage& b) {
    // Images of unequal size give one more than the pixel count of `a`, so the result is never 0,
    // not even for an empty `a`.
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A difference of 2 is let through: red 100 against 102 matches, against 103 counts.
            // One channel over the limit is enough, and a pixel counts once however many channels
            // differ. Alpha is not compared.
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2)
                ++count;
        }
    return count;
}

// The editor with the overlay's waveforms (metal backend), playing: the lanes' viewport is shown from
// the retained layer.
class RetainedBody : public MultiTrackViewTest {
protected:
    // The backend, the scale and the clips are set before makeView. At 200 points per second the
    // 1000-point body shows five seconds.
    void SetUp() override {
        MultiTrackViewTest::SetUp();
        options.waveformBackend = WaveformRenderingBackend::metal;
        pps = 200;
        clips = addClips({{0.3, 6}, {2.1, 4}, {0, 9}, {5, 3}, {1.2, 7}, {3.3, 5}, {0.8, 8}});
        makeView();
        shared->play();
        settleAll();
        shown();
        ASSERT_TRUE(layer().isVisible()) << "shown while playing";
    }
    // Looks the layer up through the current layout, so it can be used only once makeView has run.
    RetainedBodyLayer& layer() const { return layout().retainedBody(); }
    // The window as shown once every waveform tile it draws is exact and the layer shows again.
    QImage shown() {
        // Bounds the wait at 20 s. The loop body runs at least once, so an image has been grabbed
        // even if the state was settled from the start.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        QImage image;
        do {
            // Lets the event loop run, so that work finished elsewhere can arrive before the next
            // grab.
            QTest::qWait(5);
            settleAll();
            layer().follow();
            // Grabbed before the condition is tested: the checks on the overlay then speak of the
            // frame held in `image`, not of one yet to be painted.
            image = view->grab().toImage();
        } while (!(layer().isVisible() && layout().waveformOverlay().isKeptFrameCurrent() &&
                   layout().waveformOverlay().pendingRects().empty()) &&
                 std::chrono::steady_clock::now() < deadline);
        EXPECT_TRUE(layer().isVisible()) << "the layers never settled";
        return image;
    }
    // The window painted from scratch: its layers without the kept pixels.
    QImage fresh() {
        // With the layer hidden the lanes beneath paint themselves. It is shown again before
        // returning, so the next case starts from the same state.
        layer().hide();
        const QImage image = view->grab().toImage();
        layer().show();
        return image;
    }
    std::vector<kadro::Uuid> clips;
};

TEST_F(RetainedBody, AFrameScrolledByWholePointsEqualsOnePaintedFromScratch) {
    struct Case {
        const char* name;
        QPointF by;
    };
    // The scrolls are relative and build on one another. From (0, 0) they lead to (137, 0), (77,
    // 0), (77, 37) and (122, 17), so the steps back and up have room to move.
    for (const Case& c : {Case{"forward", {137, 0}}, Case{"back", {-60, 0}}, Case{"down", {0, 37}},
                          Case{"diagonal", {45, -20}}}) {
        // Called before the counters are read, because its own grabs can add to them.
        shown();
        const auto whole = layer().wholeFrames(), scrolled = layer().scrolledFrames();
        layout().bodyScroll().scrollTo(layout().bodyScroll().origin() + c.by);
        const QImage retained = view->grab().toImage();
        // Exactly one more scrolled frame and no more whole ones: right pixels alone would not
        // show that the kept ones were reused.
        EXPECT_EQ(layer().scrolledFrames(), scrolled + 1) << c.name << ": the kept pixels moved";
        EXPECT_EQ(layer().wholeFrames(), whole) << c.name;
        EXPECT_EQ(differingPixels(retained, fresh()), 0) << c.name;
        settleAll();
    }
}

// The follow scroll eases between whole points; cards it brings into view are made on the way.
TEST_F(RetainedBody, FollowingThePlayheadMovesTheKeptPixelsFrameByFrame) {
    shown();
    const auto whole = layer().wholeFrames(), scrolled = layer().scrolledFrames();
    // At 200 points per second 4.6 s lies at 920 points, beyond the trigger at 820, so the view
    // starts to follow.
    shared->seek(4.6); // past the trigger at 0.82 of the 1000-point body
    dynamic_cast<ManualPlayheadDriver&>(*layout().driver()).tick();
    // Half a second of frames. Each is grabbed, since a frame counts for the layer when it is
    // painted.
    for (int frame = 0; frame < 30; ++frame) {
        step(1.0 / 60);
        view->grab();
    }
    EXPECT_GT(layout().bodyScroll().origin().x(), 500);
    // A lower bound, as the easing decides how many of the 30 frames move the view. The whole
    // count below must not change at all.
    EXPECT_GE(layer().scrolledFrames(), scrolled + 10);
    EXPECT_EQ(layer().wholeFrames(), whole);
    EXPECT_EQ(differingPixels(view->grab().toImage(), fresh()), 0);
}

TEST_F(RetainedBody, AFractionalScrollPaintsTheWholeViewport) {
    shown();
    const auto whole = layer().wholeFrames();
    // Kept pixels can be moved by 31 points but not by the remaining 0.4, so this frame has to be
    // painted whole.
    layout().bodyScroll().scrollTo(layout().bodyScroll().origin() + QPointF(31.4, 0));
    const QImage retained = view->grab().toImage();
    EXPECT_EQ(layer().wholeFrames(), whole + 1);
    EXPECT_EQ(differingPixels(retained, fresh()), 0);
}

// Runs the changes one after another on the same view, and each stays in place for the next. That
// is why the cases after the removal of tracks()[1] go on to use tracks()[0].
TEST_F(RetainedBody, EachChangeOfWhatTheLanesDrawPaintsTheKeptPixelsAnew) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"zoom", [&] { view->layoutView()->setPointsPerSecond(260); }},
        {"tracks", [&] { shared->removeTrack(shared->tracks()[1].id); }},
        {"clips", [&] { shared->moveClip(shared->tracks()[0].id, clips[0], 1.0); }},
        {"colours",
         [&] {
             shared->setTrackCategory(shared->tracks()[0].id, TrackCategory{"fx", 0xd04020u});
         }},
        {"selection", [&] { shared->selectClip(clips[2]); }},
        {"range", [&] { shared->selectRange(1.5, 3.0); }},
        {"vertical zoom", [&] { layout().timelineZoom().applyVerticalZoom(1.5, 0, 0); }},
        {"palette",
         [&] {
             // Changes one role in a copy of the view's palette, so a difference in the picture
             // comes from the highlight colour.
             QPalette palette = view->palette();
             palette.setColor(QPalette::Highlight, QColor(0x20, 0xa0, 0x40));
             view->setPalette(palette);
         }},
    };
    for (const Case& c : cases) {
        const QImage before = shown();
        const auto whole = layer().wholeFrames();
        c.change();
        step(1); // slides and fades end
        const QImage after = shown();
        // The layer's rectangle in window coordinates. Without this crop, a change drawn only
        // outside the lanes, such as in a track's header, would pass for a change of the lanes.
        const QRect body(layer().mapTo(view.get(), QPoint(0, 0)), layer().size());
        EXPECT_GT(layer().wholeFrames(), whole) << c.name;
        EXPECT_GT(differingPixels(before.copy(body), after.copy(body)), 0)
            << c.name << ": the lanes show the change";
        // The check above shows that the picture changed; this one shows that no part of the old
        // picture was left behind.
        EXPECT_EQ(differingPixels(after, fresh()), 0) << c.name;
    }
}

// The selection changes during the pause so that a frame kept from before it would differ from a
// fresh one and be caught.
TEST_F(RetainedBody, OnlyWhilePlaying) {
    shared->pause();
    settleAll();
    EXPECT_FALSE(layer().isVisible());
    shared->selectClip(clips[1]); // paints while hidden
    step(1);
    shared->play();
    EXPECT_EQ(differingPixels(shown(), fresh()), 0) << "a kept frame from before the pause is not shown";
}

} // namespace
} // namespace norvi::editor::viewtests
