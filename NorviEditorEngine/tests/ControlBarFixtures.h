#pragma once
// Test helpers for the control bar and the time displays: the real engine over lanes from WAVs the
// tests write (null output), the views' manual clock, and manual display ticks for every rolling display.
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "NorviEditorEngine/Views/Playhead/ManualPlayheadDriver.h"
#include "NorviEditorEngine/Views/Timecode/TimecodeDisplayEnvironment.h"

#include <QCoreApplication>

namespace norvi::editor::viewtests {

class ControlBarTest : public enginetests::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        viewApplication();
        kadro::MainExecutor::install(main.get_executor());
    }

    // Rolling displays tick when the test says; the last driver made is `ticks`.
    TimecodeDisplayEnvironment displays() {
        return {viewClock, [this](QWidget*, float fps) {
                    auto made = std::make_unique<ManualPlayheadDriver>();
                    ticks = made.get();
                    ++driversMade;
                    requestedFPS = fps;
                    return made;
                }};
    }

    // One lane of a `seconds` long tone from 0 s.
    void addLane(double seconds) {
        run(engine->addTracks({placement("tone", wav("tone" + std::to_string(int(seconds)) + ".wav",
                                                     enginetests::spans(8000, {{seconds, 0.3f}})))}));
    }
    // Moves the player's clock to `seconds` through a seek.
    void at(double seconds) { engine->seek(seconds); }

    // Runs Qt's posted events (queued refreshes) and the main executor's ready work.
    void settleAll() {
        QCoreApplication::processEvents();
        settle();
        QCoreApplication::processEvents();
    }
    // The views' clock moves by `seconds`; then the display ticks once.
    void frame(double seconds = 1.0 / 60) {
        viewClock->advance(std::chrono::nanoseconds(std::llround(seconds * 1e9)));
        settleAll();
        if (ticks) ticks->tick();
    }

    std::shared_ptr<kadro::ManualClock> viewClock = std::make_shared<kadro::ManualClock>(
        kadro::ManualClock::Sleeps::waitForAdvance, std::chrono::seconds(100));
    ManualPlayheadDriver* ticks = nullptr;
    int driversMade = 0;
    float requestedFPS = 0;
};

} // namespace norvi::editor::viewtests
