/*
 * Exercises the Qt widget that turns peak pyramids into body, core and edge shapes for each
 * channel. The tests set inputs, let the pending work run through settle or layoutIfNeeded, and
 * then read the channel layers and the rendered range. Two counters, for path builds and for
 * retries, show whether an input change caused work or was rightly skipped. Reading the layers
 * before the pending work has run would show the previous state.
 */
#include "NorviEditorEngine/Models/Waveform/ChannelLayout.h"
#include "NorviEditorEngine/Views/Waveform/WaveformCanvasView.h"
#include "NorviEditorEngine/Views/Waveform/WaveformLane.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <limits>
#include <memory>

using namespace norvi::editor;

namespace {

void settle() {
    // Handling one event can post another, such as a rebuild that asks for a repaint, so a single
    // round may not be enough.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// One channel of 1 000 bins of 100 samples, every bin spanning -peak ... peak with RMS peak / 2.
PeakPyramid constant(float peak, std::size_t bins = 1000, bool rms = true) {
    // The arguments are minima, maxima, RMS values and samples per bin. An empty RMS vector stands
    // for a pyramid without RMS data.
    return PeakPyramid(std::vector<float>(bins, -peak), std::vector<float>(bins, peak),
                       rms ? std::vector<float>(bins, peak / 2) : std::vector<float>{}, 100);
}

} // namespace

class WaveformCanvasViewTest : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is constructed.
    void SetUp() override { viewtests::viewApplication(); }

    // A shown top-level view of the given size drawing `pyramids` at 100 samples per pixel.
    std::unique_ptr<WaveformCanvasView> shownView(std::vector<PeakPyramid> pyramids, QSize size = {200, 100}) {
        auto view = std::make_unique<WaveformCanvasView>();
        // One pixel equals one bin of the test pyramids, so a 200-pixel view shows 200 of the 1000
        // bins.
        view->setSamplesPerPixel(100);
        view->setPyramids(pyramids);
        view->resize(size);
        view->show();
        settle();
        return view;
    }
};

TEST_F(WaveformCanvasViewTest, ChannelsStackTopToBottom) {
    const auto two = shownView({constant(1), constant(1)});
    ASSERT_EQ(two->channelLayers().size(), 2u);
    EXPECT_EQ(two->channelLayers()[0].frame.y(), 0);
    // Two lanes share 100 pixels with a gap of 6: (100 − 6) / 2 = 47 each, and the second starts
    // at 47 + 6 = 53.
    EXPECT_EQ(two->channelLayers()[1].frame.y(), 53);
    EXPECT_EQ(two->channelLayers()[0].frame.height(), 47);
    EXPECT_EQ(two->channelLayers()[1].frame.height(), 47);

    const auto ten = shownView(std::vector<PeakPyramid>(10, constant(1)), {200, 40});
    // Nine gaps of 6 would take 54 of the 40 pixels. Limited to a fifth of the height they share
    // 8, about 0.889 each, leaving 3.2 pixels for a lane.
    const double spacing = 40 * 0.2 / 9;
    const auto lane = ChannelLayout::lane(1, 10, 40, spacing);
    EXPECT_NEAR(ten->channelLayers()[1].frame.y(), lane.top, 1e-9);
    EXPECT_NEAR(lane.top - ten->channelLayers()[0].frame.height(), 0.8889, 1e-4) << "spacing limited to a fifth of the height";

    EXPECT_EQ(ChannelLayout::lane(0, 0, 100, 6), ChannelLayout::Lane{});
    // The two gaps alone need 12 of the 4 pixels, and the height stops at 0 instead of turning
    // negative.
    EXPECT_EQ(ChannelLayout::lane(2, 3, 4, 6).height, 0);
}

TEST_F(WaveformCanvasViewTest, QuietClipsAreRaisedLoudOnesNeverLowered) {
    // Half the lane height is 50; a column at the peak reaches 50 - peak × 50 × gain.
    const std::vector<std::tuple<float, double, double>> cases{{0.5f, 1.84, 1}, {0.05f, 10, 1}, {1.0f, 1, 1}, {0.5f, 1.84, 0.5}};
    // The gains fit 0.92 / peak held between 1 and 10: 0.5 gives 1.84, 0.05 would give 18.4 but
    // stops at 10, and 1.0 would give 0.92 but is not lowered. The display scale applies after the
    // gain, so the last case reaches 50 − 23 = 27 instead of 4.
    for (const auto& [peak, gain, scale] : cases) {
        const auto view = shownView({constant(peak)});
        view->setDisplayScale(scale);
        view->layoutIfNeeded();
        EXPECT_NEAR(view->channelLayers()[0].peakBody.boundingRect().top(), 50 - peak * 50 * gain * scale, 1e-3)
            << "peak " << peak << " scale " << scale;
    }

    // With a sample count the gain follows the peak of the shown samples, not the whole file.
    std::vector<float> mins(1000, -0.5f), maxs(1000, 0.5f);
    std::fill(mins.begin(), mins.begin() + 100, -1.0f);
    std::fill(maxs.begin(), maxs.begin() + 100, 1.0f);
    const auto view = shownView({PeakPyramid(mins, maxs, {}, 100)});
    EXPECT_NEAR(view->channelLayers()[0].peakBody.boundingRect().bottom(), 100, 1e-3) << "sampleCount 0: whole file";
    // The offset skips exactly the 100 loud bins of 100 samples. The remaining peak of 0.5 raises
    // the gain to 1.84 and puts the top at 4.
    view->setSampleOffset(100 * 100);
    view->setSampleCount(500 * 100);
    view->layoutIfNeeded();
    EXPECT_NEAR(view->channelLayers()[0].peakBody.boundingRect().top(), 50 - 0.5 * 50 * 1.84, 1e-3);
}

TEST_F(WaveformCanvasViewTest, RmsCoreOnlyInFullModeWithRms) {
    const auto view = shownView({constant(0.5f), constant(0.5f, 1000, false)});
    EXPECT_FALSE(view->channelLayers()[0].rmsCore.isEmpty());
    EXPECT_TRUE(view->channelLayers()[1].rmsCore.isEmpty());
    EXPECT_FALSE(view->channelLayers()[1].peakBody.isEmpty());
    view->setRenderMode(WaveformRenderMode::minMax);
    view->layoutIfNeeded();
    EXPECT_TRUE(view->channelLayers()[0].rmsCore.isEmpty());
    EXPECT_FALSE(view->channelLayers()[0].edge.isEmpty());

    // The drawn pixels show the core opaque inside the translucent body.
    view->setRenderMode(WaveformRenderMode::full);
    view->setWaveformColor(QColor(255, 0, 0));
    settle();
    const QImage image = view->grab().toImage();
    // The lane is 47 pixels high. With gain 1.84 the body reaches about 21.6 pixels from the
    // middle and the core about 10.8, so 18 pixels up lies in the body but outside the core.
    EXPECT_EQ(image.pixelColor(100, 23).red(), 255) << "the core at the lane's middle";
    EXPECT_LT(image.pixelColor(100, 23 - 18).green(), 200) << "the body above the core is tinted";
}

TEST_F(WaveformCanvasViewTest, InputChangesAndColours) {
    const auto view = shownView({constant(0.5f)});
    const std::int64_t builds = view->pathBuildCount();
    ASSERT_GE(builds, 1);

    view->setWaveformColor(QColor(10, 200, 30));
    settle();
    EXPECT_EQ(view->pathBuildCount(), builds) << "a colour is re-applied without a rebuild";
    const auto& layers = view->channelLayers()[0];
    // Built from floats because an alpha of 0.62 falls between two 8-bit steps (158.1 of 255), and
    // QColor compares its components at a finer resolution.
    EXPECT_EQ(layers.bodyColor, QColor::fromRgbF(10 / 255.f, 200 / 255.f, 30 / 255.f, 0.62f));
    EXPECT_EQ(layers.coreColor, QColor(10, 200, 30));
    EXPECT_NEAR(layers.edgeColor.alphaF(), 0.70, 1e-3);

    // The same stored pyramids and unchanged values: no new work.
    WaveformLane lane{view->pyramids(), 100, 0, 0, WaveformRenderMode::full, 1, QColor(10, 200, 30)};
    // The pyramids were taken from the view and share its storage, which is why passing them back
    // counts as no change.
    lane.updateView(*view);
    settle();
    EXPECT_EQ(view->pathBuildCount(), builds);
    lane.waveformColor = Qt::blue;
    lane.updateView(*view);
    settle();
    EXPECT_EQ(view->pathBuildCount(), builds);
    EXPECT_EQ(view->channelLayers()[0].coreColor, QColor(Qt::blue));

    // NaN is unequal even to itself, so a comparison with the stored value reports a change on
    // each update.
    lane.samplesPerPixel = std::nan("");
    lane.updateView(*view);
    settle();
    EXPECT_EQ(view->pathBuildCount(), builds + 1);
    lane.updateView(*view); // NaN again counts as a change
    settle();
    EXPECT_EQ(view->pathBuildCount(), builds + 2);
    lane.pyramids = {constant(0.5f)}; // equal values, other storage
    lane.updateView(*view);
    settle();
    EXPECT_GT(view->pathBuildCount(), builds + 2);

    view->setSamplesPerPixel(1);
    // Adding any column to this offset would exceed the 64-bit range. The expected result is an
    // empty path, not a wrapped position that draws audio.
    view->setSampleOffset(std::numeric_limits<std::int64_t>::max());
    view->layoutIfNeeded();
    EXPECT_TRUE(view->channelLayers()[0].peakBody.isEmpty()) << "columns far beyond the audio";

    // A negative width becomes 0 while the valid height is kept.
    view->setFrameSize({-5, 30});
    EXPECT_EQ(view->width(), 0);
    EXPECT_EQ(view->height(), 30);
}

TEST_F(WaveformCanvasViewTest, RetriesWhileDrawingIsImpossible) {
    WaveformCanvasView hidden;
    hidden.setPyramids({constant(0.5f)});
    EXPECT_EQ(hidden.recullBudget(), 10);
    // Far more turns than the budget of ten, so a retry that kept rescheduling itself would push
    // the count past it.
    for (int turn = 0; turn < 50; ++turn) settle();
    EXPECT_EQ(hidden.recullCount(), 10) << "ten retries, then none";
    EXPECT_EQ(hidden.recullBudget(), 0);
    EXPECT_FALSE(hidden.isRecullScheduled());
    EXPECT_FALSE(hidden.renderedRange());

    // In a scroll area with a real viewport an impossible draw is not retried.
    QScrollArea area;
    area.resize(300, 100);
    auto* view = new WaveformCanvasView;
    view->resize(300, 80);
    // The scroll area takes ownership of the view. No pyramids are set, so there is nothing to
    // draw, but the viewport has a size and waiting would not help.
    area.setWidget(view);
    area.show();
    settle();
    EXPECT_EQ(view->recullBudget(), 0);
    const std::int64_t runs = view->recullCount();
    for (int turn = 0; turn < 5; ++turn) settle();
    EXPECT_EQ(view->recullCount(), runs);
    EXPECT_FALSE(view->isRecullScheduled());
}

TEST_F(WaveformCanvasViewTest, ScrollingInsideTheMarginRebuildsNothing) {
    QScrollArea area;
    area.resize(400, 120);
    auto* view = new WaveformCanvasView;
    view->setSamplesPerPixel(100);
    view->setContentWidth(3000);
    // 5000 bins at one per pixel reach past the content width of 3000, so the audio's end does not
    // limit the drawn range.
    view->setPyramids({constant(0.5f, 5000)});
    area.setWidget(view);
    area.show();
    settle();
    EXPECT_EQ(view->width(), 3000) << "sized to its content width";
    EXPECT_EQ(view->height(), area.viewport()->height());
    ASSERT_TRUE(view->renderedRange());
    // Copied, so that the later comparison is with the range from before the scroll.
    const auto drawn = *view->renderedRange();
    const std::int64_t builds = view->pathBuildCount();
    const double visible = area.viewport()->width();
    EXPECT_EQ(drawn.first, 0);
    EXPECT_GT(drawn.second, std::int64_t(visible)) << "the visible width plus a margin";
    // For a viewport 400 pixels wide the range may end at 585 at most.
    EXPECT_LE(drawn.second, std::int64_t(visible * 1.46) + 1);

    area.horizontalScrollBar()->setValue(10);
    settle();
    EXPECT_EQ(view->pathBuildCount(), builds);
    EXPECT_EQ(*view->renderedRange(), drawn);

    // Far beyond the drawn range, so one rebuild is needed, and it has to cover the visible
    // columns from 1500 on.
    area.horizontalScrollBar()->setValue(1500);
    settle();
    EXPECT_EQ(view->pathBuildCount(), builds + 1);
    EXPECT_LE(view->renderedRange()->first, 1500);
    EXPECT_GE(view->renderedRange()->second, 1500 + std::int64_t(visible));
}

TEST_F(WaveformCanvasViewTest, ZoomAndScrubGestures) {
    QScrollArea area;
    area.resize(300, 100);
    auto* view = new WaveformCanvasView;
    view->setContentWidth(3000);
    view->setPyramids({constant(0.5f)});
    area.setWidget(view);
    area.show();
    settle();

    std::vector<double> zooms;
    view->setOnZoomFactor([&](double factor) { zooms.push_back(factor); });
    const QPointF at(50, 50);
    // Qt gives angle deltas in eighths of a degree, so 80 means 10 degrees, alongside a pixel
    // delta of 10.
    QWheelEvent zoom(at, view->mapToGlobal(at), QPoint(0, 10), QPoint(0, 80), Qt::NoButton, Qt::ControlModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &zoom);
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_DOUBLE_EQ(zooms[0], 1.05);

    QWheelEvent scroll(at, view->mapToGlobal(at), QPoint(-40, 0), QPoint(-240, 0), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &scroll);
    EXPECT_EQ(zooms.size(), 1u);
    EXPECT_FALSE(scroll.isAccepted()) << "without Ctrl the wheel is left to the scroll area";

    std::vector<std::int64_t> scrubbed;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(42, 10), view->mapToGlobal(QPointF(42, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Sent once before the callbacks exist and again afterwards, so the same press shows both
    // outcomes.
    QApplication::sendEvent(view, &press);
    EXPECT_TRUE(scrubbed.empty()) << "no scrub without both callbacks";
    view->setFrameForX([](double x) { return std::int64_t(x * 100); });
    view->setOnScrub([&](std::int64_t frame) { scrubbed.push_back(frame); });
    QApplication::sendEvent(view, &press);
    // A move names no button of its own; the held left button appears only in the button state,
    // which is what marks it as a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(60, 10), view->mapToGlobal(QPointF(60, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drag);
    EXPECT_EQ(scrubbed, (std::vector<std::int64_t>{4200, 6000}));
}
