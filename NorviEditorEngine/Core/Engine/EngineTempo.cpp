/*
 * Holds the tempo and grid setters and runs tempo detection over the lanes' clips. A detection
 * copies its input on the main executor, analyses it on the workers, then resumes to publish the
 * estimate and perhaps apply its tempo. The coroutines hold only a weak reference to the engine
 * across waits and lock it again before touching any state. Two counters guard against overlap:
 * the run number decides who may clear the detecting flag, and the epoch tells a run that it was
 * cancelled.
 */
#include "NorviEditorEngine/Core/Engine/EngineTempo.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "NorviEditorEngine/Core/Analysis/OnsetEnvelope.h"
#include "NorviEditorEngine/Core/Analysis/TempoDetector.h"

#include <algorithm>
#include <asio/this_coro.hpp>
#include <chrono>

namespace norvi::editor {

namespace {

// Scheduling again cancels the wait in progress, so a burst of changes leads to one analysis after
// the last of them.
constexpr auto automaticDetectionDelay = std::chrono::milliseconds(400);

// A snapshot of what the analysis needs, so the workers never read the engine's own lanes.
struct DetectionInput {
    std::vector<Track> lanes;
    double duration = 0;
    int analysedLanes = 0;
    TimeSignature signature;
};

// The duration is the latest clip end and lanes without clips are not counted: three lanes, one
// empty, with clips ending at 8 and 12 seconds, give 12 and 2.
DetectionInput detectionInput(const std::vector<Track>& lanes, TimeSignature signature) {
    DetectionInput input{lanes, 0, 0, signature};
    for (const auto& lane : lanes) {
        if (!lane.clips.empty()) ++input.analysedLanes;
        for (const auto& clip : lane.clips)
            input.duration = std::max(input.duration, clip.endTime());
    }
    return input;
}

std::optional<TempoEstimate> estimateTempo(const DetectionInput& input, const kadro::CancelToken& cancel) {
    const auto envelope =
        OnsetEnvelope::envelope(input.lanes, input.duration, OnsetEnvelope::defaultFrameRate, cancel);
    // Cancellation is checked again here, so the envelope of a cancelled run is not passed to the
    // detector.
    if (envelope.empty() || cancel.isCancelled()) return std::nullopt;
    const auto estimate = TempoDetector::estimate(envelope, OnsetEnvelope::defaultFrameRate,
                                                  TempoDetector::defaultRange, input.signature);
    if (!estimate) return std::nullopt;
    return estimate->withAnalysedLanes(input.analysedLanes);
}

} // namespace

// Values below 1 are raised to 1. The user source set here is what runTempoDetection checks before
// an automatic result may replace the tempo.
void EngineTempo::setBPM(double bpm) {
    engine_.assign(engine_.tempo, Tempo(std::max(bpm, 1.0), engine_.tempo().signature()));
    engine_.assign(engine_.tempoSource, TempoSource::user);
}

void EngineTempo::applyDetectedBPM(double bpm) {
    engine_.assign(engine_.tempo, Tempo(std::max(bpm, 1.0), engine_.tempo().signature()));
    engine_.assign(engine_.tempoSource, TempoSource::detected);
}

void EngineTempo::setTimeSignature(TimeSignature signature) {
    engine_.assign(engine_.tempo, Tempo(engine_.tempo().bpm(), signature));
    // Compares the signature's note with the grid cell in ticks and replaces a cell longer than
    // the note. In 6/8 the note is half a quarter, so a cell of one quarter becomes an eighth,
    // while a cell of a sixteenth is kept.
    if (4 * Tempo::ticksPerQuarter / signature.noteValue() <
        engine_.gridDivision().cellTicks(Tempo::ticksPerQuarter))
        engine_.assign(engine_.gridDivision, GridDivision::note(signature.noteValue()));
    // The signature is an input to the estimate, so a change calls for a new detection.
    scheduleAutomaticTempoDetection();
}

void EngineTempo::setBeatsPerBar(int beats) {
    setTimeSignature(TimeSignature(beats, 4));
}

void EngineTempo::setGridMode(GridMode mode) {
    engine_.assign(engine_.gridMode, mode);
}

void EngineTempo::setGridDivision(GridDivision division) {
    engine_.assign(engine_.gridDivision, division);
}

double EngineTempo::gridLineInterval() const {
    if (engine_.gridMode() == GridMode::seconds) return engine_.snapInterval();
    // An eighth-note division at 120 BPM is 0.5 quarters times 0.5 seconds, or 0.25 seconds.
    return engine_.gridDivision().quarters(Tempo::ticksPerQuarter) * engine_.tempo().secondsPerQuarter();
}

void EngineTempo::cancelTempoDetectionTask() {
    if (tempoDetectionTask_) tempoDetectionTask_->cancel();
    // Raised even without a task. A run whose analysis is already done may miss the cancel
    // request, but it still finds its epoch out of date and discards the result.
    ++detectionEpoch_;
}

asio::awaitable<void> EngineTempo::detectTempo(bool applying) {
    cancelTempoDetectionTask();
    auto [finished, done] = kadro::OneShot<bool>::make();
    // The lambda captures nothing and takes its state as parameters, which the coroutine frame
    // copies; captures would live in the closure, which can be gone while the coroutine is still
    // suspended.
    auto run = [](WeakEngine weak, bool applying,
                  kadro::OneShot<bool>::Promise finished) -> asio::awaitable<void> {
        auto detection = runTempoDetection(weak, applying, false, false);
        co_await std::move(detection);
        finished.resume(true);
    };
    auto body = run(WeakEngine(engine_.life_), applying, finished);
    const auto task = kadro::spawn(engine_.runtime_.main, std::move(body), "tempo detection");
    tempoDetectionTask_ = task;
    // Taken before the wait, because the engine may be destroyed during it; members of this object
    // are touched afterwards only if the lock succeeds.
    const WeakEngine weak = engine_.life_;
    auto finishing = done.wait();
    co_await std::move(finishing);
    const auto life = weak.lock();
    // Another detection may have replaced the task during the wait, so the handle is cleared only
    // if its stop token is still this task's.
    if (life && tempoDetectionTask_ && tempoDetectionTask_->token().stopToken() == task.token().stopToken())
        tempoDetectionTask_.reset();
}

void EngineTempo::scheduleAutomaticTempoDetection() {
    // Returns before cancelling, so a detection already in progress is left to finish.
    if (!engine_.isAutoTempoDetectionEnabled || engine_.tracks().empty()) return;
    cancelTempoDetectionTask();
    auto body = automaticDetection(WeakEngine(engine_.life_), engine_.runtime_.clock);
    tempoDetectionTask_ = kadro::spawn(engine_.runtime_.main, std::move(body), "automatic tempo detection");
}

// Static with a weak reference, so a pending delay does not keep the engine alive.
asio::awaitable<void> EngineTempo::automaticDetection(WeakEngine weak, std::shared_ptr<kadro::Clock> clock) {
    co_await clock->sleep(automaticDetectionDelay);
    const auto state =
        co_await asio::this_coro::cancellation_state; // not awaited inside a condition (GCC 12)
    if (kadro::isCancelled(state) || !weak.lock()) co_return;
    // Automatic runs apply their tempo, but respect a tempo set by the user and require enough
    // confidence; detectTempo passes false for both checks.
    auto run = runTempoDetection(weak, true, true, true);
    co_await std::move(run);
}

void EngineTempo::resetTempoDetection() {
    cancelTempoDetectionTask();
    tempoDetectionTask_.reset();
    engine_.assign(engine_.tempoSource, TempoSource::none);
    engine_.assign(engine_.tempoEstimate, std::optional<TempoEstimate>());
    engine_.assign(engine_.isDetectingTempo, false);
}

asio::awaitable<void> EngineTempo::runTempoDetection(WeakEngine weak, bool applying, bool respectingUserLock,
                                                     bool requiringBelief) {
    std::uint64_t run = 0;
    std::uint64_t epoch = 0;
    DetectionInput input;
    kadro::Executor workers;
    {
        // The strong reference ends with this block, before the analysis is awaited, so a long
        // analysis does not prolong the engine's life.
        auto life = weak.lock();
        if (!life || life->engine->tracks().empty()) co_return;
        MultiTrackEngine& engine = *life->engine;
        input = detectionInput(engine.tracks(), engine.tempo().signature());
        workers = engine.runtime_.workers;
        // The run number is new for each run, while the epoch is only read here, to be compared
        // after the wait.
        run = ++engine.tempoGrid_.detectionRuns_;
        epoch = engine.tempoGrid_.detectionEpoch_;
        engine.assign(engine.isDetectingTempo, true);
    }
    // The closure owns the input, so later edits to the lanes cannot affect the analysis.
    auto analyse = [input = std::move(input)](kadro::CancelToken cancel) {
        return estimateTempo(input, cancel);
    };
    auto analysis = kadro::runOn(workers, std::move(analyse));
    const auto result = co_await std::move(analysis);
    const auto state = co_await asio::this_coro::cancellation_state;
    auto life = weak.lock();
    if (!life) co_return;
    MultiTrackEngine& engine = *life->engine;
    const bool cancelled = kadro::isCancelled(state) || engine.tempoGrid_.detectionEpoch_ != epoch;
    // Done even for a cancelled or empty result, but only by the newest run: if run 2 starts
    // during run 1, run 1 leaves the flag set for run 2.
    if (run == engine.tempoGrid_.detectionRuns_) engine.assign(engine.isDetectingTempo, false);
    if (cancelled || !result) co_return;
    // The estimate is published even when the checks below keep its tempo from being applied.
    engine.assign(engine.tempoEstimate, result);
    const bool unlocked = !respectingUserLock || engine.tempoSource() != TempoSource::user;
    const bool believed = !requiringBelief || result->confidence >= TempoEstimate::mediumConfidenceThreshold;
    if (applying && unlocked && believed) engine.tempoGrid_.applyDetectedBPM(result->bpm);
}

} // namespace norvi::editor
