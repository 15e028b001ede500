// Frames of the multitrack editor with waveforms, each against the 16.7 ms a frame has: the waveform
// overlay scrolling 512 lanes of 20 stereo clips by 120 points a frame at 1920 x 1080, with 34-point
// rows (the panel's smallest) and with 96-point rows (the landed overlay bench's, 192 visible waves);
// one zoom step; a 3-hour stereo clip scrolled at fit and at 2,400 points per second; the same scroll
// with cards drawing their own waveforms (the shape backend); and one re-host of the lanes after a
// clip move.
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackTimelineView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackLanesPane.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderSnapshotBuilder.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"
#include "bench/NorviEditorEngine/EngineScene.h"
#include "bench/RatioReporter.h"
#include "bench/NorviEditorEngine/AtOnceOverlay.h"
#include "bench/NorviEditorEngine/BurstPeaks.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <asio/io_context.hpp>

using namespace norvi::editor;

namespace {

constexpr double frame = 1.0 / 60;

TrackModel stereo(double seconds) {
    return TrackModel(48000, std::int64_t(seconds * 48000), 2, {bench::burstPeaks(seconds, 0), bench::burstPeaks(seconds, 1)});
}

// `rows` lanes of `clips` clips of `seconds` each, back to back.
std::vector<Track> lanes(int rows, int clips, double seconds) {
    const TrackModel model = stereo(seconds);
    std::vector<Track> out;
    for (int row = 0; row < rows; ++row) {
        std::vector<TrackClip> list;
        for (int c = 0; c < clips; ++c)
            list.emplace_back(kadro::Uuid::random(), "clip", c * seconds, "burst.wav", model, 0, seconds);
        out.emplace_back(kadro::Uuid::random(), "lane " + std::to_string(row), std::move(list), row,
                         TrackCategory{"cat", 0x3399ffu + std::uint32_t(row * 977)});
    }
    return out;
}

// The overlay alone, tiles built at once, settled at the start.
struct OverlayScene : bench::AtOnceOverlay {
    OverlayScene(const std::vector<Track>& tracks, double rowHeight, double pps) {
        view->setRowHeight(rowHeight);
        view->setPointsPerSecond(pps);
        view->setSnapshots(ClipRenderSnapshotBuilder::snapshots(tracks, {}));
        settle();
    }
    void settle() {
        for (int i = 0; i < 8; ++i) {
            view->renderFrame();
            io.restart();
            io.poll();
        }
    }
    // One frame scrolled `by` points from the last, back at the start past `wrap`.
    void scrollFrame(double by, double wrap) {
        const double next = view->contentOffsetX() + by;
        view->setContentOffsetX(next > wrap ? 0 : next);
        view->renderFrame();
        io.restart();
        io.poll();
        benchmark::DoNotOptimize(view->backingImage().constBits());
    }
};

void scrollOverlay(benchmark::State& state, double rowHeight) {
    OverlayScene scene(lanes(512, 20, 5), rowHeight, 1920.0 / 40);
    for (auto _ : state)
        scene.scrollFrame(120, 20 * 5 * 48 - 1920);
    state.counters["scrolled"] = double(scene.view->scrolledFrames()) / double(state.iterations());
}

void BM_OverlayScroll34PointRows(benchmark::State& state) {
    scrollOverlay(state, 34);
}

void BM_OverlayScroll96PointRows(benchmark::State& state) {
    scrollOverlay(state, 96);
}

// The exact tiles of the new zoom never arrive in the measured frames: each paints stale ones whole.
void BM_OverlayZoomStep(benchmark::State& state) {
    OverlayScene scene(lanes(512, 20, 5), 34, 1920.0 / 40);
    scene.visible->runs = false;
    bool in = false;
    for (auto _ : state) {
        in = !in;
        scene.view->setPointsPerSecond(1920.0 / 40 * (in ? 1.25 : 1));
        scene.view->renderFrame();
        benchmark::DoNotOptimize(scene.view->backingImage().constBits());
    }
}

constexpr double hours3 = 3 * 3600;

// At fit nothing scrolls: each frame is painted whole.
void BM_ThreeHourClipAtFit(benchmark::State& state) {
    OverlayScene scene(lanes(1, 1, hours3), 96, 1920 / hours3);
    for (auto _ : state) {
        scene.view->discardRetainedFrame();
        scene.view->renderFrame();
        benchmark::DoNotOptimize(scene.view->backingImage().constBits());
    }
}

void BM_ThreeHourClipAt2400(benchmark::State& state) {
    OverlayScene scene(lanes(1, 1, hours3), 96, 2400);
    for (auto _ : state)
        scene.scrollFrame(120, hours3 * 2400 - 1920);
}

// The whole layout view over an engine without lanes, fed lanes contents of its own.
struct EditorScene : bench::EngineScene {
    MultiTrackTimelineView bridge;
    std::unique_ptr<MultiTrackLayoutView> view;

    EditorScene(WaveformRenderingBackend backend, double rowHeight) {
        const MultiTrackEngine::Runtime runtime{io.get_executor(), clock, kadro::WorkerPool::shared()};
        engine->isAutoTempoDetectionEnabled = false;
        static double pps = 48;
        bridge.engine = engine;
        bridge.pointsPerSecond = ValueBinding<double>::over(pps);
        bridge.waveformBackend = backend;
        bridge.lanes.tracks = lanes(512, 20, 5);
        bridge.lanes.pointsPerSecond = pps;
        bridge.lanes.cardHeight = rowHeight;
        bridge.lanes.timelineWidth = 100 * pps;
        bridge.lanes.engine = engine;
        bridge.gutter.tracks = bridge.lanes.tracks;
        bridge.gutter.engine = engine;
        bridge.gutter.cardHeight = rowHeight;
        bridge.duration = 100;
        bridge.contentWidth = 100 * pps;
        bridge.lanesHeight = 512 * rowHeight;
        bridge.zoomRange = {1, 5000};
        view = bridge.makeView(runtime, {{"NORVIEDITOR_WAVEFORM_BACKEND",
                                          backend == WaveformRenderingBackend::metal ? "metal" : "shape"}});
        view->resize(1920 + 200, 1080 + 24);
        view->show();
        bridge.update(*view);
        settle();
    }
    void settle() {
        for (int i = 0; i < 6; ++i)
            frame();
    }
    // One turn of both loops, the layout, then what they changed painted by the window itself, as on
    // screen (a scroll step moves every card, so the whole body).
    void frame() {
        QCoreApplication::processEvents();
        io.restart();
        io.poll();
        view->layoutIfNeeded();
        QCoreApplication::processEvents();
    }
};

void BM_ShapeBackendScroll34PointRows(benchmark::State& state) {
    EditorScene scene(WaveformRenderingBackend::shapeLayers, 34);
    const double wrap = 100 * 48 - 1920;
    for (auto _ : state) {
        const double next = scene.view->bodyScroll().origin().x() + 120;
        scene.view->bodyScroll().scrollTo(QPointF(next > wrap ? 0 : next, 0));
        scene.frame();
    }
    const auto* pane = dynamic_cast<const MultiTrackLanesPane*>(scene.view->lanesHost().content());
    state.counters["cards"] = pane ? double(pane->cardCount()) : 0;
}

// A clip moved in time: the lanes re-hosted and the overlay's snapshots rebuilt, then one frame.
void BM_RehostAfterAClipMove(benchmark::State& state) {
    EditorScene scene(WaveformRenderingBackend::metal, 34);
    TrackClip& moved = scene.bridge.lanes.tracks[3].clips[2];
    const double start = moved.startTime;
    bool away = false;
    for (auto _ : state) {
        away = !away;
        moved.startTime = start + (away ? 0.25 : 0);
        scene.bridge.update(*scene.view);
        scene.view->waveformOverlay().renderFrame();
        benchmark::DoNotOptimize(scene.view->waveformOverlay().backingImage().constBits());
    }
}

} // namespace

BENCHMARK(BM_OverlayScroll34PointRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverlayScroll96PointRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverlayZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThreeHourClipAtFit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThreeHourClipAt2400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShapeBackendScroll34PointRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RehostAfterAClipMove)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    return kadro::bench::runWithRatios(
        argc, argv,
        {Ratio::ofBudget("BM_OverlayScroll96PointRows", frame, "16.7 ms frame"),
         Ratio::ofBudget("BM_OverlayZoomStep", frame, "16.7 ms frame"),
         Ratio::ofBudget("BM_ThreeHourClipAtFit", frame, "16.7 ms frame"),
         Ratio::ofBudget("BM_ThreeHourClipAt2400", frame, "16.7 ms frame"),
         Ratio::ofBudget("BM_ShapeBackendScroll34PointRows", frame, "16.7 ms frame"),
         Ratio::ofBudget("BM_RehostAfterAClipMove", frame, "16.7 ms frame"),
         Ratio::ofBudget("BM_OverlayScroll34PointRows", frame, "16.7 ms frame")});
}
