#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/WorkerPool.h"
#include "NorviEditorEngine/Models/Timeline/SnapGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace norvi::editor {

MultiTrackEngine::Runtime MultiTrackEngine::Runtime::standard() {
    return {kadro::MainExecutor::get(), kadro::ContinuousClock::shared(), kadro::WorkerPool::shared()};
}

MultiTrackEngine::MultiTrackEngine(std::shared_ptr<const AudioFileLoading> loader,
                                   std::shared_ptr<MultiTrackPlaying> player, std::int64_t baseBinSize,
                                   std::int64_t maximumConcurrentDecodes, Runtime runtime)
    : life_(std::make_shared<Life>(Life{this})), runtime_(std::move(runtime)), loader_(std::move(loader)),
      player_(std::move(player)), baseBinSize_(baseBinSize),
      decodeBatchWidth_(maximumConcurrentDecodes >= 2 ? maximumConcurrentDecodes : 1),
      decodeGate_(std::make_shared<TrackDecodeGate>(runtime_.workers, decodeBatchWidth_)),
      selLog_("NorviEditorEngine", "selection") {}

// Tasks still running find the engine gone through their weak reference and end without effect.
MultiTrackEngine::~MultiTrackEngine() = default;

void MultiTrackEngine::assignTracks(std::vector<Track> next) {
    auto before = assign(tracks, std::move(next));
    if (!isReindexingLanes_)
        noteUndoable("Edit Timeline", std::move(before), std::nullopt, std::nullopt, std::nullopt,
                     std::nullopt);
    reindexLanes();
    if (!isReindexingLanes_) refreshLanePeaks();
}

void MultiTrackEngine::reindexLanes() {
    if (isReindexingLanes_) return;
    const auto& lanes = tracks();
    bool stale = false;
    for (std::size_t i = 0; i < lanes.size() && !stale; ++i)
        stale = lanes[i].index != std::int64_t(i);
    if (!stale) return;
    auto renumbered = lanes;
    for (std::size_t i = 0; i < renumbered.size(); ++i)
        renumbered[i].index = std::int64_t(i);
    isReindexingLanes_ = true;
    assignTracks(std::move(renumbered));
    isReindexingLanes_ = false;
}

float MultiTrackEngine::lanePeak(const Track& track) {
    float peak = 0;
    for (const auto& clip : track.clips) {
        const double rate = clip.model.sampleRate;
        const auto start = std::int64_t(clip.sourceStart * rate);
        const auto length = std::int64_t(clip.duration * rate);
        if (length <= 0) continue;
        std::int64_t end = 0;
        if (__builtin_add_overflow(start, length, &end)) end = std::numeric_limits<std::int64_t>::max();
        for (const auto& pyramid : clip.model.pyramids)
            if (const auto p = pyramid.peakInSampleRange(start, end))
                peak = std::max({peak, p->max, -p->min});
    }
    return peak;
}

void MultiTrackEngine::refreshLanePeaks() {
    LevelMap peaks;
    for (const auto& track : tracks())
        peaks[track.id] = lanePeak(track);
    lanePeaks_ = std::move(peaks);
}

void MultiTrackEngine::handOverLanes() {
    player_->setTracks(tracks());
    pushGains();
}

void MultiTrackEngine::clearTracks() {
    const bool wasRestoring = std::exchange(isRestoringUndo_, true);
    assignTracks({});
    assign(selectedClipID, std::optional<kadro::Uuid>());
    assign(selectedTrackID, std::optional<kadro::Uuid>());
    assign(selectedTrackIDs, UuidSet());
    assignMuted({});
    assignSoloed({});
    assignFaderDB({});
    lanePeaks_.clear();
    handOverLanes();
    isRestoringUndo_ = wasRestoring;
    clearUndoHistory();
    resetTempoDetection();
}

double MultiTrackEngine::snapped(double time) const {
    const double interval = gridLineInterval();
    return isSnapEnabled() && interval > 0 ? SnapGrid::snap(time, interval) : time;
}

const Track* MultiTrackEngine::laneHoldingClip(const kadro::Uuid& clipID) const {
    for (const auto& track : tracks())
        for (const auto& clip : track.clips)
            if (clip.id == clipID) return &track;
    return nullptr;
}

} // namespace norvi::editor
