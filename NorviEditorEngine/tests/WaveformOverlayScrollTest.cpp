#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderOverrideStore.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "NorviEditorEngine/tests/ManualTileQueue.h"
#include "NorviEditorEngine/EditorTesting/ClipSnapshots.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <QPainter>

#include <cmath>
#include <functional>

namespace norvi::editor::overlayscrolltests {
namespace {

// A stereo clip of a swelling tone burst, so that every column differs.
ClipRenderSnapshot burst(std::int64_t row, double start, double duration) {
    ClipRenderSnapshot s =
        viewtests::clipSnapshot(row, start, duration, 8000, 0x3399ff + std::uint32_t(row * 977));
    const int bins = int(duration * 8000 / 80);
    for (int c = 0; c < 2; ++c) {
        const auto n = static_cast<std::size_t>(bins);
        std::vector<float> mins(n), maxs(n), rms(n);
        for (int b = 0; b < bins; ++b) {
            const float level = float(0.1 + 0.8 * std::abs(std::sin(b * 0.031 + row + c)));
            mins[std::size_t(b)] = -level;
            maxs[std::size_t(b)] = level * 0.9f;
            rms[std::size_t(b)] = level * 0.4f;
        }
        s.pyramids.emplace_back(mins, maxs, rms, 80);
        s.channelPeaks.push_back(0.9f);
    }
    return s;
}

class OverlayScroll : public ::testing::Test, viewtests::WithApplication {
protected:
    void SetUp() override {
        kadro::MainExecutor::install(io.get_executor());
        view = std::make_unique<WaveformMetalOverlayView>(clock, nullptr, visible, warmup);
        view->resize(600, 300);
        view->show();
        view->logLine = [](const std::string&) {};
        view->setRowHeight(60);
        view->setPointsPerSecond(50);
        std::vector<ClipRenderSnapshot> clips;
        for (int row = 0; row < 20; ++row)
            for (int k = 0; k < 6; ++k)
                clips.push_back(burst(row, k * 7.0 + row * 0.37, 6.0));
        view->setSnapshots(std::move(clips));
    }
    // Frames at the offset until every tile it draws is exact.
    void settleAt(double x, double y) {
        view->setContentOffsetX(x);
        view->setContentOffsetY(y);
        for (int i = 0; i < 6; ++i) {
            view->renderFrame();
            visible->runAll();
            io.restart();
            io.poll();
        }
        view->renderFrame();
    }
    // The frame reached by scrolling from `from` to `to`, then the one painted afresh there.
    std::pair<QImage, QImage> framesAt(QPointF from, QPointF to) {
        settleAt(to.x(), to.y());
        settleAt(from.x(), from.y());
        const auto scrolled = view->scrolledFrames();
        view->setContentOffsetX(to.x());
        view->setContentOffsetY(to.y());
        view->renderFrame();
        EXPECT_EQ(view->scrolledFrames(), scrolled + 1) << "reached by moving pixels";
        const QImage reached = view->backingImage().copy();
        view->discardRetainedFrame();
        view->renderFrame();
        return {reached, view->backingImage().copy()};
    }

    asio::io_context io;
    kadro::ManualClock clock{kadro::ManualClock::Sleeps::waitForAdvance};
    std::shared_ptr<tiletests::ManualQueue> visible = std::make_shared<tiletests::ManualQueue>();
    std::shared_ptr<tiletests::ManualQueue> warmup = std::make_shared<tiletests::ManualQueue>();
    std::unique_ptr<WaveformMetalOverlayView> view;
};

TEST_F(OverlayScroll, AFrameReachedByScrollingEqualsOnePaintedAfresh) {
    const std::vector<std::pair<QPointF, QPointF>> steps{
        {{0, 0}, {120, 0}},     {{120, 0}, {120, 37}},  {{120, 37}, {83, 11}},
        {{83, 11}, {400, 250}}, {{400, 250}, {1, 249}}, {{300, 100}, {301, 100}},
    };
    for (const auto& [from, to] : steps) {
        const auto [reached, fresh] = framesAt(from, to);
        int differing = 0, coloured = 0;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x) {
                differing += reached.pixel(x, y) != fresh.pixel(x, y);
                coloured += qBlue(fresh.pixel(x, y)) > qRed(fresh.pixel(x, y)) + 40; // wave, not card
            }
        EXPECT_GT(coloured, fresh.width() * fresh.height() / 20) << "waves were drawn";
        EXPECT_EQ(differing, 0) << "from " << from.x() << "," << from.y() << " to " << to.x() << ","
                                << to.y();
    }
}

// Only where changed clips were and are is painted again; the rest of the kept frame stays.
TEST_F(OverlayScroll, AFrameAfterClipsChangedEqualsOnePaintedAfresh) {
    // Clips of rows 0 to 5 between 0.8 s and 12.8 s are in view at (40, 30); clip 6 r + k is the
    // k-th of row r.
    const std::vector<std::function<void(std::vector<ClipRenderSnapshot>&)>> changes{
        [](auto& clips) { clips[7].startTime += 0.73; },                                  // moved in time
        [](auto& clips) { clips[12].row = 4; },                                           // to another lane
        [](auto& clips) { (clips[19].duration -= 2.1, clips[19].sourceStart += 0.4); }, // trimmed
        [](auto& clips) { clips[24].colorRGB = 0xff3b30; },                              // recoloured
        [](auto& clips) { clips[1].startTime = 80; },                                     // out of view
        [](auto& clips) { clips.erase(clips.begin() + 13); },                             // removed
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        settleAt(40, 30);
        std::vector<ClipRenderSnapshot> clips = view->snapshots();
        changes[i](clips);
        view->setSnapshots(std::move(clips));
        settleAt(40, 30);
        const QImage changed = view->backingImage().copy();
        view->discardRetainedFrame();
        view->renderFrame();
        EXPECT_EQ(changed, view->backingImage()) << "change " << i;
    }
}

TEST_F(OverlayScroll, AnythingButAWholePixelScrollPaintsTheFrameWhole) {
    settleAt(0, 0);
    const auto scrolled = view->scrolledFrames();
    view->setContentOffsetX(10.5);
    view->renderFrame();
    view->setContentOffsetX(700); // beyond the width
    view->renderFrame();
    view->setPointsPerSecond(60); // a zoom step
    view->renderFrame();
    view->setRowHeight(70);
    view->renderFrame();
    EXPECT_EQ(view->scrolledFrames(), scrolled);
    settleAt(700, 0);
    auto store = std::make_shared<ClipRenderOverrideStore>();
    view->setOverrides(store);
    view->renderFrame();
    store->update({kadro::Uuid::random(), 1, 1, 0, 3, 4}); // a live drag preview
    view->setContentOffsetX(701);
    view->renderFrame();
    EXPECT_EQ(view->scrolledFrames(), scrolled) << "a changed preview paints afresh";
}

TEST_F(OverlayScroll, AFrameWithPendingTilesIsPaintedAgainWhenTheyArrive) {
    view->renderFrame(); // no tile built yet
    const QImage before = view->backingImage().copy();
    visible->runAll();
    io.restart();
    io.poll();
    view->renderFrame(); // same place: the incomplete frame is not kept
    EXPECT_NE(view->backingImage(), before);
}

// While another widget keeps the overlay's pixels, a paint draws only what it asks for, as a whole
// frame there draws it, and moves nothing; the next paint that keeps the frame paints it whole.
TEST_F(OverlayScroll, AnAskedRegionGetsThePixelsOfAWholeFrame) {
    settleAt(300, 100);
    settleAt(120, 37);
    const QRect asked(560, 0, 40, 300), beside(0, 0, 560, 300); // what a scroll of 40 points brings in
    const auto scrolled = view->scrolledFrames();
    bool kept = false;
    view->keepsFrame = [&kept] { return kept; };
    const QImage before = view->backingImage().copy();
    view->setContentOffsetX(160);
    view->setContentOffsetY(37);
    QImage into(view->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&into);
    view->render(&painter, asked.topLeft(), QRegion(asked));
    painter.end();
    const QImage drawn = view->backingImage().copy();
    EXPECT_EQ(drawn.copy(beside), before.copy(beside)) << "nothing moved";
    EXPECT_TRUE(view->isKeptFrameCurrent());
    EXPECT_EQ(view->scrolledFrames(), scrolled);
    kept = true;
    view->renderFrame();
    EXPECT_EQ(view->backingImage().copy(asked), drawn.copy(asked));
    EXPECT_NE(view->backingImage().copy(beside), before.copy(beside)) << "painted whole at the new place";
    EXPECT_EQ(view->scrolledFrames(), scrolled);
}

} // namespace
} // namespace norvi::editor::overlayscrolltests
