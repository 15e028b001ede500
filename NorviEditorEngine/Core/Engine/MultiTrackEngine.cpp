/*
 * Builds the engine and carries lane-list changes from assignment to the player. An assignment
 * publishes the new list, brings duration and lane peaks up to date, notes the old list for undo
 * and then renumbers the lanes. It doesn't reach the player by itself: callers follow it with the
 * hand-over, as clearing the lanes does here.
 */
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "NorviEditorEngine/Models/Timeline/SnapGrid.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

MultiTrackEngine::Runtime MultiTrackEngine::Runtime::standard() {
    return {kadro::MainExecutor::get(), kadro::ContinuousClock::shared(), kadro::WorkerPool::shared()};
}

// A decode width below 2 becomes 1, so 0 or -3 still leaves one decode at a time. The gate reads
// `runtime_` and `decodeBatchWidth_`, which therefore have to stay declared before it.
MultiTrackEngine::MultiTrackEngine(std::shared_ptr<const AudioFileLoading> loader,
                                   std::shared_ptr<MultiTrackPlaying> player, std::int64_t baseBinSize,
                                   std::int64_t maximumConcurrentDecodes, Runtime runtime)
    : life_(std::make_shared<EngineLife>(EngineLife{this})), runtime_(std::move(runtime)),
      loader_(std::move(loader)), player_(std::move(player)), baseBinSize_(baseBinSize),
      decodeBatchWidth_(maximumConcurrentDecodes >= 2 ? maximumConcurrentDecodes : 1),
      decodeGate_(std::make_shared<TrackDecodeGate>(runtime_.workers, decodeBatchWidth_)) {}

// Tasks still running find the engine gone through their weak reference and end without effect.
MultiTrackEngine::~MultiTrackEngine() = default;

void MultiTrackEngine::assignTracks(std::vector<Track> next, Peaks peaks) {
    // The old list is kept because the peak refresh compares against it; only after that may it be
    // moved into the undo note.
    auto before = assign(tracks, std::move(next));
    timelineDuration_ = 0;
    for (const auto& track : tracks())
        for (const auto& clip : track.clips)
            timelineDuration_ = std::max(timelineDuration_, clip.endTime());
    if (peaks == Peaks::refresh) lanePeaks_.refresh(before, tracks());
    noteUndoable("Edit Timeline", std::move(before), std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // Comes after the undo note and bypasses `assignTracks`, so renumbering is not noted as an
    // edit of its own.
    reindexLanes();
}

// Subscribers see the list as assigned, then renumbered; the renumbering happens in place.
void MultiTrackEngine::reindexLanes() {
    const auto& lanes = tracks();
    bool stale = false;
    for (std::size_t i = 0; i < lanes.size() && !stale; ++i)
        stale = lanes[i].index != std::int64_t(i);
    if (!stale) return;
    objectWillChange();
    tracks.modify([](std::vector<Track>& renumbered) {
        for (std::size_t i = 0; i < renumbered.size(); ++i)
            renumbered[i].index = std::int64_t(i);
    });
}

void MultiTrackEngine::handOverLanes() {
    player_->setTracks(tracks());
    mix_.pushGains();
}

void MultiTrackEngine::clearTracks() {
    // The earlier flag is put back at the end instead of plain false, so a call made during a
    // restore doesn't end that restore.
    const bool wasRestoring = history_.setRestoring(true);
    assignTracks({});
    assign(selectedClipID, std::optional<kadro::Uuid>());
    assign(selectedTrackID, std::optional<kadro::Uuid>());
    assign(selectedTrackIDs, UuidSet());
    mix_.assignMuted({});
    mix_.assignSoloed({});
    mix_.assignFaderDB({});
    lanePeaks_.clear();
    // Waits until mutes, solos and faders are emptied, so the gain push reads the cleared mix.
    handOverLanes();
    history_.setRestoring(wasRestoring);
    clearUndoHistory();
    tempoGrid_.resetTempoDetection();
}

// Returns the time unchanged when snapping is off or the grid has no positive interval.
double MultiTrackEngine::snapped(double time) const {
    const double interval = gridLineInterval();
    return isSnapEnabled() && interval > 0 ? SnapGrid::snap(time, interval) : time;
}

// The pointer leads into the published list, so it must not be kept across an assignment of the
// lanes. Null for an unknown clip.
const Track* MultiTrackEngine::laneHoldingClip(const kadro::Uuid& clipID) const {
    for (const auto& track : tracks())
        for (const auto& clip : track.clips)
            if (clip.id == clipID) return &track;
    return nullptr;
}

} // namespace norvi::editor
