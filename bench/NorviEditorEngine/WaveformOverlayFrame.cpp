// One waveform overlay frame (build, tile look-ups, paint) for 64 rows of 8 stereo clips on a
// 1920 x 1080 view: painted afresh with exact tiles, reached by a scroll step, and right after a zoom
// step (stale tiles, rebuilds queued).
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "NorviEditorEngine/EditorTesting/ClipSnapshots.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"
#include "bench/RatioReporter.h"
#include "bench/NorviEditorEngine/AtOnceOverlay.h"
#include "bench/NorviEditorEngine/BurstPeaks.h"

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>

using namespace norvi::editor;

namespace {

struct Scene : bench::AtOnceOverlay {
    Scene() {
        view->setPointsPerSecond(1920.0 / 40);
        const std::vector<PeakPyramid> pyramids{bench::burstPeaks(5, 0), bench::burstPeaks(5, 1)};
        std::vector<ClipRenderSnapshot> snapshots;
        for (int row = 0; row < 64; ++row)
            for (int c = 0; c < 8; ++c) {
                auto s = viewtests::clipSnapshot(row, c * 5.0, 5, 48000, 0x3399ff + std::uint32_t(row * 977));
                s.pyramids = pyramids;
                s.channelPeaks = {0.82f, 0.58f};
                snapshots.push_back(std::move(s));
            }
        view->setSnapshots(std::move(snapshots));
        // Every visible tile exact: frames until no build is left to deliver.
        for (int i = 0; i < 40; ++i) {
            view->renderFrame();
            io.restart();
            io.poll();
        }
    }
};

// Frames that alternate between offsets half a pixel apart: no whole-pixel scroll reaches one from the
// other, so each is painted whole, from exact tiles.
void BM_OverlayFrameExactTiles(benchmark::State& state) {
    Scene scene;
    bool away = false;
    for (auto _ : state) {
        away = !away;
        scene.view->setContentOffsetX(away ? 0.5 : 0);
        scene.view->renderFrame();
        benchmark::DoNotOptimize(scene.view->backingImage().constBits());
    }
    state.counters["waves"] = double(scene.view->tileCache()->entries().size());
}

// Frames that alternate between two scroll positions 40 points and 2 rows apart, both with exact tiles.
void BM_OverlayFrameAfterScroll(benchmark::State& state) {
    Scene scene;
    const auto settle = [&] {
        for (int i = 0; i < 10; ++i) {
            for (const double x : {0.0, 40.0}) {
                scene.view->setContentOffsetX(x);
                scene.view->setContentOffsetY(x * 96 / 20);
                scene.view->renderFrame();
            }
            scene.io.restart();
            scene.io.poll();
        }
    };
    settle();
    bool away = false;
    for (auto _ : state) {
        away = !away;
        scene.view->setContentOffsetX(away ? 40 : 0);
        scene.view->setContentOffsetY(away ? 192 : 0);
        scene.view->renderFrame();
        benchmark::DoNotOptimize(scene.view->backingImage().constBits());
    }
}

void BM_OverlayFrameAfterZoomStep(benchmark::State& state) {
    Scene scene;
    scene.visible->runs = false; // the exact tiles of the new zoom never arrive: every frame is stale
    scene.view->setPointsPerSecond(1920.0 / 40 * 1.25);
    for (auto _ : state) {
        scene.view->renderFrame();
        benchmark::DoNotOptimize(scene.view->backingImage().constBits());
    }
}

} // namespace

BENCHMARK(BM_OverlayFrameExactTiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverlayFrameAfterScroll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverlayFrameAfterZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    return kadro::bench::runWithRatios(argc, argv,
                                       {Ratio::ofTimes("BM_OverlayFrameAfterScroll", "BM_OverlayFrameExactTiles"),
                                        Ratio::ofBudget("BM_OverlayFrameAfterZoomStep", 1.0 / 60, "16.7 ms frame"),
                                        Ratio::ofBudget("BM_OverlayFrameExactTiles", 1.0 / 60, "16.7 ms frame")});
}
