#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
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

void MultiTrackEngine::assignTracks(std::vector<Track> next, Peaks peaks) {
    auto before = assign(tracks, std::move(next));
    timelineDuration_ = 0;
    for (const auto& track : tracks())
        for (const auto& clip : track.clips)
            timelineDuration_ = std::max(timelineDuration_, clip.endTime());
    if (peaks == Peaks::refresh) refreshLanePeaks(before);
    noteUndoable("Edit Timeline", std::move(before), std::nullopt, std::nullopt, std::nullopt, std::nullopt);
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

float MultiTrackEngine::lanePeak(const Track& track) {
    float peak = 0;
    for (const auto& clip : track.clips) {
        const double rate = clip.model.sampleRate;
        const auto start = std::int64_t(clip.sourceStart * rate);
        const auto length = std::int64_t(clip.duration * rate);
        if (length <= 0) continue;
        const std::int64_t end = kadro::checkedAdd(start, length).value_or(std::numeric_limits<std::int64_t>::max());
        for (const auto& pyramid : clip.model.pyramids)
            if (const auto p = pyramid.peakInSampleRange(start, end))
                peak = std::max({peak, p->max, -p->min});
    }
    return peak;
}

namespace {

// Whether two versions of a lane read the same peak: the same windows of the same peak data.
bool samePeakSource(const Track& a, const Track& b) {
    return std::equal(a.clips.begin(), a.clips.end(), b.clips.begin(), b.clips.end(),
                      [](const TrackClip& x, const TrackClip& y) {
                          return x.sourceStart == y.sourceStart && x.duration == y.duration &&
                                 x.model.sampleRate == y.model.sampleRate &&
                                 std::equal(x.model.pyramids.begin(), x.model.pyramids.end(),
                                            y.model.pyramids.begin(), y.model.pyramids.end(),
                                            [](const PeakPyramid& p, const PeakPyramid& q) {
                                                return p.sharesStorageWith(q);
                                            });
                      });
}

} // namespace

void MultiTrackEngine::refreshLanePeaks(const std::vector<Track>& before) {
    std::unordered_map<kadro::Uuid, const Track*> previous;
    previous.reserve(before.size());
    for (const auto& track : before)
        previous.emplace(track.id, &track);
    for (const auto& track : tracks()) {
        const auto found = previous.find(track.id);
        const bool unchanged = found != previous.end() && lanePeaks_.contains(track.id) &&
                               samePeakSource(*found->second, track);
        if (found != previous.end()) previous.erase(found);
        if (unchanged) continue;
        lanePeaks_[track.id] = lanePeak(track);
        ++lanePeaksComputed_;
    }
    for (const auto& [id, gone] : previous)
        lanePeaks_.erase(id);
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
