// One waveform overlay frame (build, tile look-ups, paint) for 64 rows of 8 stereo clips on a
// 1920 x 1080 view: painted afresh with exact tiles, reached by a scroll step, and right after a zoom
// step (stale tiles, rebuilds queued).
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <asio/io_context.hpp>

#include <cmath>

using namespace norvi::editor;

namespace {

// Runs every build at once (results arrive on the next poll), or drops them.
class BenchQueue final : public TileBuildQueue {
public:
    bool runs = true;
    void add(std::shared_ptr<TileBuildOperation> operation) override {
        if (runs) operation->run();
    }
    std::size_t operationCount() const override { return 0; }
};

// 5 s of 48 kHz audio in bins of 256 frames: a decaying tone burst every half second.
PeakPyramid generated(int channel) {
    const int bins = 48000 * 5 / 256;
    std::vector<float> mins(bins), maxs(bins), rms(bins);
    for (int b = 0; b < bins; ++b) {
        const double t = double(b * 256) / 48000;
        const float level = float(0.8 * std::exp(-6 * std::fmod(t, 0.5)) * (channel ? 0.7 : 1.0) + 0.02);
        mins[b] = -level;
        maxs[b] = level * 0.95f;
        rms[b] = level * 0.5f;
    }
    return PeakPyramid(mins, maxs, rms, 256);
}

struct Scene {
    asio::io_context io;
    kadro::ManualClock clock{kadro::ManualClock::Sleeps::waitForAdvance};
    std::shared_ptr<BenchQueue> visible = std::make_shared<BenchQueue>();
    std::shared_ptr<BenchQueue> warmup = std::make_shared<BenchQueue>();
    std::unique_ptr<WaveformMetalOverlayView> view;

    Scene() {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qApp) new QApplication(argc, argv);
        kadro::MainExecutor::install(io.get_executor());
        view = std::make_unique<WaveformMetalOverlayView>(clock, nullptr, visible, warmup);
        view->resize(1920, 1080);
        view->show();
        view->logLine = [](const std::string&) {};
        view->setPointsPerSecond(1920.0 / 40);
        const std::vector<PeakPyramid> pyramids{generated(0), generated(1)};
        std::vector<ClipRenderSnapshot> snapshots;
        for (int row = 0; row < 64; ++row)
            for (int c = 0; c < 8; ++c) {
                ClipRenderSnapshot s;
                s.clipID = kadro::Uuid::random();
                s.row = row;
                s.startTime = c * 5.0;
                s.duration = 5;
                s.sampleRate = 48000;
                s.pyramids = pyramids;
                s.channelPeaks = {0.82f, 0.58f};
                s.colorRGB = 0x3399ff + std::uint32_t(row * 977);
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
