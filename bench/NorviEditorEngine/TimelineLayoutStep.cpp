// One scroll step and one zoom step of the timeline layout view, laid out and painted (ruler with its
// markers, grids, row bands, playhead, virtualisation windows): a 3-hour, 512-row timeline with 500
// markers at 2,400 points per second in a 1920 x 1080 view, against the 16.7 ms of a frame.
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"
#include "bench/RatioReporter.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>

using namespace norvi::editor;

namespace {

constexpr double hours3 = 3 * 3600;
constexpr double pps = 2400;
constexpr int rows = 512;
constexpr double rowHeight = 96;

// Members are destroyed in reverse order, so the view goes before the clock and the context whose
// executor it was given.
struct Scene {
    asio::io_context io;
    std::shared_ptr<kadro::ManualClock> clock = std::make_shared<kadro::ManualClock>(
        kadro::ManualClock::Sleeps::waitForAdvance, std::chrono::seconds(100));
    std::unique_ptr<MultiTrackLayoutView> view;
    QImage frame{1920, 1080, QImage::Format_ARGB32_Premultiplied};

    Scene() {
        viewtests::viewApplication();
        kadro::MainExecutor::install(io.get_executor());
        view = std::make_unique<MultiTrackLayoutView>(
            MultiTrackEngine::Runtime{io.get_executor(), clock, kadro::WorkerPool::shared()});
        view->resize(1920, 1080);
        view->duration = hours3;
        view->pointsPerSecond = pps;
        // 10,800 s * 2400 = 25,920,000 points, beyond the 16,777,216 up to which a float holds
        // every whole number; positions along the timeline need doubles.
        view->setContentWidth(hours3 * pps);
        view->setLanesHeight(rows * rowHeight);
        view->gridView().setRowHeight(rowHeight);
        view->frontGridView().setGridMode(MultiTrackEngine::GridMode::musical);
        view->frontGridView().setGridDivision(GridDivision::note(16));
        std::vector<Marker> markers;
        // Markers stand 21.6 s apart while the view spans 0.8 s (1920 / 2400). Marker 251, at i =
        // 250, falls on 5400 s, the left edge scrolled to below, so there is one in sight.
        for (int i = 0; i < 500; ++i)
            markers.push_back({kadro::Uuid::random(), hours3 * i / 500.0, "Marker " + std::to_string(i + 1)});
        view->ruler().setMarkers(std::move(markers));
        view->ruler().setPointsPerSecond(pps);
        view->ruler().setTotalDuration(hours3);
        // Two seconds are 4800 points, so from 5400 s the selection reaches past the right edge of
        // the view.
        view->setSelection(TimeRange(5400, 5402));
        view->show();
        // The middle of both axes: x = 12,960,000 and y = 24,576, the top of row 256. Steps from
        // here have room in both directions.
        view->bodyScroll().scrollTo(QPointF(5400 * pps, rows * rowHeight / 2));
        // The first layout and paint happen here, so the timed loops start from a settled view.
        drawAndSettle();
    }

    // Lays out what is pending, paints the whole view, runs the queued publishes.
    void drawAndSettle() {
        // Pending layout has to come before painting, or the image would show the previous step.
        // Handlers run last, so what they change is painted in the next call.
        view->layoutIfNeeded();
        QPainter painter(&frame);
        view->render(&painter);
        painter.end();
        io.restart();
        io.poll();
    }
};

void BM_TimelineScrollStep(benchmark::State& state) {
    Scene scene;
    // The settled origin is read back and kept as the base, so the steps swing between two
    // positions and never drift towards the end of the content.
    const QPointF origin = scene.view->bodyScroll().origin();
    bool away = false;
    for (auto _ : state) {
        away = !away;
        // The step is 40 points, 1/60 s at this scale, across and one whole row down. Alternating
        // makes each iteration a real move; scrolling to the same place twice would leave nothing
        // to measure.
        scene.view->bodyScroll().scrollTo(origin + (away ? QPointF(40, 96) : QPointF()));
        scene.drawAndSettle();
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
}

void BM_TimelineZoomStep(benchmark::State& state) {
    Scene scene;
    // The left edge plus 0.4 s is 5400.4 s, which lies 0.4 * 2400 = 960 points in, the middle of
    // the view; this matches the 960 passed to applyZoom.
    const double focal = scene.view->bodyScroll().origin().x() / pps + 0.4;
    bool in = false;
    for (auto _ : state) {
        in = !in;
        // Both scales are absolute, 2640 and 2400, so the zoom does not compound over the
        // iterations.
        scene.view->applyZoom(in ? pps * 1.1 : pps, focal, 960);
        scene.drawAndSettle();
        benchmark::DoNotOptimize(scene.frame.constBits());
    }
}

} // namespace

// Wall time is what a frame budget is about, and it also counts time in which this thread waits.
BENCHMARK(BM_TimelineScrollStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimelineZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    return kadro::bench::runWithRatios(argc, argv,
                                       {Ratio::ofBudget("BM_TimelineZoomStep", 1.0 / 60, "16.7 ms frame"),
                                        Ratio::ofBudget("BM_TimelineScrollStep", 1.0 / 60, "16.7 ms frame")});
}
