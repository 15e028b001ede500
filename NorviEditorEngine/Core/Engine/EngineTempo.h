#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "NorviEditorEngine/Core/Engine/EngineLife.h"
#include "NorviEditorEngine/Models/Tempo/GridDivision.h"
#include "NorviEditorEngine/Models/Tempo/TimeSignature.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <memory>
#include <optional>

namespace norvi::editor {

class MultiTrackEngine;

// The engine's tempo, time signature and grid, and the tempo detection over its lanes: one run at a
// time (a new one cancels the last), on the worker pool, its estimate published on the main thread.
class EngineTempo {
public:
    enum class GridMode { seconds, musical };
    enum class TempoSource { none, detected, user };

    explicit EngineTempo(MultiTrackEngine& engine) : engine_(engine) {}

    // A tempo the user set; automatic detection leaves it alone.
    void setBPM(double bpm);
    void applyDetectedBPM(double bpm);
    // A grid finer than the new signature's note value follows it; starts the automatic detection.
    void setTimeSignature(TimeSignature signature);
    void setBeatsPerBar(int beats);
    void setGridMode(GridMode mode);
    void setGridDivision(GridDivision division);
    // Seconds between grid lines: the snap interval in seconds mode, else the division at the tempo.
    double gridLineInterval() const;
    // Runs a detection and waits for it; with `applying`, its tempo is applied.
    asio::awaitable<void> detectTempo(bool applying);
    // After a short pause, a detection whose believed tempo is applied unless the user set one; none
    // while the engine's automatic detection is off or it has no lanes.
    void scheduleAutomaticTempoDetection();
    void resetTempoDetection();

private:
    static asio::awaitable<void> runTempoDetection(WeakEngine weak, bool applying, bool respectingUserLock,
                                                   bool requiringBelief);
    static asio::awaitable<void> automaticDetection(WeakEngine weak, std::shared_ptr<kadro::Clock> clock);
    void cancelTempoDetectionTask();

    MultiTrackEngine& engine_;
    std::optional<kadro::TaskHandle> tempoDetectionTask_;
    std::uint64_t detectionRuns_ = 0;  // the newest run owns `isDetectingTempo`
    std::uint64_t detectionEpoch_ = 0; // raised by every cancel, which a run may learn of only later
};

} // namespace norvi::editor
