// One 60 Hz tick of a playing control bar: the LCD's digits rolling, the transport readout's digits,
// the controls' enablement read again, and the bar and readout painted, against the 16.7 ms of a frame.
#include "NorviEditorEngine/Views/ControlBar/Bar/MultiTrackControlBar.h"
#include "NorviEditorEngine/Views/ControlBar/LCD/LogicTimecodeLCD.h"
#include "NorviEditorEngine/Views/Playhead/ManualPlayheadDriver.h"
#include "NorviEditorEngine/Views/Timecode/Readout/TimecodeReadout.h"
#include "bench/NorviEditorEngine/EngineScene.h"
#include "bench/RatioReporter.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace norvi::editor;

namespace {

// The base builds the application, the executor and the engine before any widget here, and
// outlives the widgets. Lambdas made in the constructor capture `this`, so a Scene must stay where
// it was built.
struct Scene : bench::EngineScene {
    SelectionLength selection;
    std::vector<ManualPlayheadDriver*> drivers;
    std::unique_ptr<MultiTrackControlBar> bar;
    std::unique_ptr<TimecodeReadout> readout;
    QImage frame{1400, 140, QImage::Format_ARGB32_Premultiplied};
    double time = 61.5;

    Scene() {
        engine->setGridMode(MultiTrackEngine::GridMode::musical);
        const TimecodeDisplayEnvironment displays{clock, [this](QWidget*, float) {
                                                      auto made = std::make_unique<ManualPlayheadDriver>();
                                                      // The raw pointer is noted before ownership passes
                                                      // to the caller, so that tick() can drive the
                                                      // display by hand; it is good only while that
                                                      // display keeps its driver.
                                                      drivers.push_back(made.get());
                                                      return made;
                                                  }};
        bar = std::make_unique<MultiTrackControlBar>(*engine, ControlBarModel::Inputs{}, nullptr, nullptr, displays);
        bar->resize(1400, 60);
        bar->show();
        readout = std::make_unique<TimecodeReadout>(*engine, selection, TimecodeReadoutStyle{}, io.get_executor(),
                                                    nullptr, displays);
        readout->show();
        selection.setRange(TimeRange(2, 9.5));
        QCoreApplication::processEvents();
        // The displays play from a running time of their own; the engine's player stays where it is.
        for (TimecodeLayerView* digits : {&bar->lcd()->digits().layerView(), &readout->time().layerView()}) {
            // The closure reads `time` afresh at each call, so raising the member in tick() is
            // enough to move the digits.
            digits->setTime([this] { return time; });
            digits->setPlaying(true);
        }
    }

    void tick() {
        time += 1.0 / 60;
        // 1/60 s rounded to whole microseconds. The clock and `time` are advanced separately and
        // must keep the same pace.
        clock->advance(std::chrono::microseconds(16667));
        for (ManualPlayheadDriver* driver : drivers)
            driver->tick();
        bar->refresh();
        QPainter painter(&frame);
        bar->render(&painter);
        // The bar takes rows 0 to 59 of the 140-row image, so an offset of 70 keeps the readout
        // clear of it.
        readout->render(&painter, QPoint(0, 70));
        painter.end();
        // A poll that runs out of work leaves the context stopped, and the next poll would return
        // without running anything unless restarted.
        io.restart();
        io.poll();
    }
};

void BM_ControlBarTick(benchmark::State& state) {
    Scene scene;
    // The scene is built outside the loop, so its setup is not timed and the running time carries
    // on from one iteration to the next.
    for (auto _ : state) {
        scene.tick();
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
}

} // namespace

BENCHMARK(BM_ControlBarTick)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    return kadro::bench::runWithRatios(argc, argv, {Ratio::ofBudget("BM_ControlBarTick", 1.0 / 60, "16.7 ms frame")});
}
