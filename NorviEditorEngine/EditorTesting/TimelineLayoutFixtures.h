#pragma once
// Test helpers for the timeline layout view: a real engine over lanes from WAVs the tests write (null
// output), a layout view on the test's main executor with a manual clock, and manual display ticks.
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include "NorviEditorEngine/Views/Playhead/ManualPlayheadDriver.h"
#include "NorviEditorEngine/Views/Playhead/PlayheadView.h"
#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"

#include "KadroShared/Testing/ScopedMainExecutor.h"

#include <QCoreApplication>

namespace norvi::editor::viewtests {

class TimelineLayoutTest : public enginetests::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        viewApplication();
        mainScope.emplace(main.get_executor());
        shared = std::shared_ptr<MultiTrackEngine>(std::move(engine));
        view = std::make_unique<MultiTrackLayoutView>(
            MultiTrackEngine::Runtime{main.get_executor(), viewClock, kadro::WorkerPool::shared()});
        view->makeDriver = [this](QWidget*) {
            auto made = std::make_unique<ManualPlayheadDriver>();
            ticks = made.get();
            return made;
        };
        view->setEngine(shared);
        view->resize(1200, 424); // a body of 1000 × 400 beside the 200-point track list, under the ruler
    }
    void TearDown() override {
        view.reset();
        shared.reset();
    }

    // One 30 s lane per name.
    void addLongLanes(int count) {
        const auto file = wav("long.wav", enginetests::spans(8000, {{30.0, 0.3f}}));
        std::vector<TrackPlacement> placements;
        for (int i = 0; i < count; ++i)
            placements.push_back(placement("lane " + std::to_string(i), file));
        run(shared->addTracks(placements));
    }

    // A timeline of `seconds` at `pps`, `rows` rows of 96 points.
    void shape(double seconds, double pps, int rows = 4) {
        view->duration = seconds;
        view->pointsPerSecond = pps;
        view->gridView().setRowHeight(96);
        view->setContentWidth(seconds * pps);
        view->setLanesHeight(96.0 * rows);
        view->layoutIfNeeded();
    }

    // Runs Qt's posted events and the main executor's ready work.
    void settleAll() {
        QCoreApplication::processEvents();
        main.restart();
        main.poll();
    }
    // Moves the view clock forward in display frames (the views' 1/60 s timers), running what falls due.
    void step(double seconds) {
        const kadro::Duration frame = std::chrono::microseconds(16667);
        kadro::Duration left = std::chrono::nanoseconds(std::llround(seconds * 1e9));
        while (left > kadro::Duration::zero()) {
            const kadro::Duration by = std::min(frame, left);
            settleAll();
            viewClock->advance(by);
            settleAll();
            left -= by;
        }
    }
    static constexpr double frameSeconds = 0.016667; // one tick of the views' timers
    // One display frame: the clock moves by `seconds`, then the driver ticks.
    void frame(double seconds = 1.0 / 60) {
        step(seconds);
        if (ticks) ticks->tick();
    }
    double playheadTime() const {
        return (view->playhead().x() + 6 + view->bodyScroll().origin().x()) / view->pointsPerSecond;
    }

    // The test's main executor until the fixture goes, the one before it after.
    std::optional<kadro::testing::ScopedMainExecutor> mainScope;
    std::shared_ptr<kadro::ManualClock> viewClock = std::make_shared<kadro::ManualClock>(
        kadro::ManualClock::Sleeps::waitForAdvance, std::chrono::seconds(100));
    std::shared_ptr<MultiTrackEngine> shared;
    std::unique_ptr<MultiTrackLayoutView> view;
    ManualPlayheadDriver* ticks = nullptr;
};

} // namespace norvi::editor::viewtests
