#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Core/Utils/LogChannel.h"
#include "NorviEditorEngine/Core/Analysis/TempoEstimate.h"
#include "NorviEditorEngine/Core/Engine/EngineLife.h"
#include "NorviEditorEngine/Core/Engine/EngineLoading.h"
#include "NorviEditorEngine/Core/Engine/EngineMarkers.h"
#include "NorviEditorEngine/Core/Engine/EngineMix.h"
#include "NorviEditorEngine/Core/Engine/EngineSelection.h"
#include "NorviEditorEngine/Core/Engine/EngineTempo.h"
#include "NorviEditorEngine/Core/Engine/EngineTransport.h"
#include "NorviEditorEngine/Core/Engine/LanePeaks.h"
#include "NorviEditorEngine/Core/Engine/Published.h"
#include "NorviEditorEngine/Core/Engine/ResolvedClip.h"
#include "NorviEditorEngine/Core/Engine/SnapshotHistory.h"
#include "NorviEditorEngine/Core/Engine/TimelineSnapshot.h"
#include "NorviEditorEngine/Core/Engine/TrackDecodeGate.h"
#include "NorviEditorEngine/Core/Protocols/AudioFileLoading.h"
#include "NorviEditorEngine/Core/Protocols/MultiTrackPlaying.h"
#include "NorviEditorEngine/Models/Tempo/GridDivision.h"
#include "NorviEditorEngine/Models/Tempo/Tempo.h"
#include "NorviEditorEngine/Models/Timeline/Marker.h"
#include "NorviEditorEngine/Models/Timeline/TimeRange.h"
#include "NorviEditorEngine/Models/Timeline/TimelineShortcut.h"
#include "NorviEditorEngine/Models/Track/TrackPlacement.h"

#include <asio/awaitable.hpp>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace norvi::editor {

// The editor's one state holder: lanes and clips, selection, mix, transport switches, markers, tempo
// and grid, and the undo history. Main thread only; decodes and tempo analysis run on the worker pool
// and hand their results back. Every published field sends each assigned value (equal ones too) to
// its subscribers, and the engine its will-change notification, before the value is stored. The mix,
// transport, selection, markers, tempo and loading are parts of their own, reached directly or through
// the calls forwarded here.
class MultiTrackEngine final : public kadro::ObservableObject {
public:
    using GridMode = EngineTempo::GridMode;
    using TempoSource = EngineTempo::TempoSource;

    // Where the engine runs, sleeps and decodes.
    struct Runtime {
        kadro::Executor main;
        std::shared_ptr<kadro::Clock> clock;
        kadro::Executor workers;
        // The main executor, the continuous clock and the shared worker pool.
        static Runtime standard();
    };

    template <class T> using Field = Published<T, MultiTrackEngine>;
    using UuidSet = std::unordered_set<kadro::Uuid>;
    using LevelMap = LanePeaks::LevelMap;

    MultiTrackEngine(std::shared_ptr<const AudioFileLoading> loader,
                     std::shared_ptr<MultiTrackPlaying> player, std::int64_t baseBinSize,
                     std::int64_t maximumConcurrentDecodes, Runtime runtime);
    ~MultiTrackEngine() override;
    MultiTrackEngine(const MultiTrackEngine&) = delete;
    MultiTrackEngine& operator=(const MultiTrackEngine&) = delete;

    // Published state.
    Field<std::vector<Track>> tracks{{}};
    Field<std::optional<kadro::Uuid>> selectedTrackID{std::nullopt};
    Field<UuidSet> selectedTrackIDs{{}};
    Field<std::optional<kadro::Uuid>> selectedClipID{std::nullopt};
    Field<std::exception_ptr> loadError{nullptr}; // the last decode failure; never cleared
    Field<bool> isPlaying{false};
    // Why the last play could not start the audio output; none after a play that started it.
    Field<std::optional<std::string>> outputFailure{std::nullopt};
    Field<UuidSet> mutedTrackIDs{{}};
    Field<UuidSet> soloedTrackIDs{{}};
    Field<LevelMap> faderDB{{}}; // dB, -60 ... +12; no entry is 0 dB
    Field<float> waveformDisplayScale{1.0f};
    Field<std::optional<TimeRange>> selection{std::nullopt};
    Field<bool> isLooping{false};
    Field<bool> isFollowingPlayhead{true};
    Field<std::vector<Marker>> markers{{}};
    Field<double> snapInterval{1.0};
    Field<bool> isSnapEnabled{true};
    Field<Tempo> tempo{Tempo()};
    Field<GridMode> gridMode{GridMode::seconds};
    Field<GridDivision> gridDivision{GridDivision::note(4)};
    Field<TempoSource> tempoSource{TempoSource::none};
    Field<std::optional<TempoEstimate>> tempoEstimate{std::nullopt};
    Field<bool> isDetectingTempo{false};
    Field<bool> canUndo{false};
    Field<bool> canRedo{false};
    Field<std::optional<std::string>> undoActionName{std::nullopt};
    Field<std::optional<std::string>> redoActionName{std::nullopt};

    // Whether lane additions and signature changes start the debounced tempo detection.
    bool isAutoTempoDetectionEnabled = true;

    std::int64_t orderVersion() const noexcept { return orderVersion_; }
    std::int64_t decodeBatchWidth() const noexcept { return decodeBatchWidth_; }
    const TrackDecodeGate& decodeGate() const noexcept { return *decodeGate_; }
    const LanePeaks& lanePeaks() const noexcept { return lanePeaks_; }
    const SnapshotHistory& history() const noexcept { return history_; }

    // The parts.
    EngineMix& mix() noexcept { return mix_; }
    const EngineMix& mix() const noexcept { return mix_; }
    EngineTransport& transport() noexcept { return transport_; }
    EngineSelection& laneSelection() noexcept { return laneSelection_; }
    EngineMarkers& markerEdits() noexcept { return markerEdits_; }
    const EngineMarkers& markerEdits() const noexcept { return markerEdits_; }
    EngineTempo& tempoGrid() noexcept { return tempoGrid_; }
    const EngineTempo& tempoGrid() const noexcept { return tempoGrid_; }

    // Lanes.
    void clearTracks();
    // Every clip in lane order with its lane's name, fader gain, mute and solo; built on each call.
    std::vector<ResolvedClip> resolvedClips() const;

    // Clip edits within a lane. Unknown ids and non-finite times change nothing.
    void splitClip(const kadro::Uuid& id, double at);
    void trimLeadingSilence(const kadro::Uuid& id);
    void trimTrailingSilence(const kadro::Uuid& id);
    void moveClip(const kadro::Uuid& trackID, const kadro::Uuid& clipID, double toStartTime);
    void trimClipStart(const kadro::Uuid& id, double toStartTime);
    void trimClipEnd(const kadro::Uuid& id, double toEndTime);
    double effectiveSnapInterval() const { return isSnapEnabled() ? gridLineInterval() : 0; }

    // Clip deletion and moves between lanes; a lane left without clips goes.
    void deleteClip(const kadro::Uuid& id);
    void deleteSelection();
    // False, changing nothing, for an unknown clip or lane, the clip's own lane or an overlap there.
    bool moveClip(const kadro::Uuid& id, const kadro::Uuid& toTrackID);

    // Lane naming and categories.
    void renameTrack(const kadro::Uuid& id, const std::string& to);
    void setTrackCategory(const kadro::Uuid& id, const TrackCategory& category);
    // Moves `ids` behind the last other lane of `into`.
    void regroup(const UuidSet& ids, const TrackCategory& into);

    // Lane order.
    void moveTrack(const kadro::Uuid& id, std::int64_t by);
    void moveSelection(std::int64_t by);
    void reorderTracks(const std::vector<kadro::Uuid>& to);

    // Carries out one timeline action; `nudge` (seconds) serves the two nudges only.
    void perform(TimelineShortcut shortcut, double nudge);

    // Mix.
    void toggleMute(std::optional<kadro::Uuid> id) { mix_.toggleMute(id); }
    void toggleSolo(std::optional<kadro::Uuid> id) { mix_.toggleSolo(id); }
    void clearAllMutes() { mix_.clearAllMutes(); }
    void clearAllSolos() { mix_.clearAllSolos(); }
    bool hasAnyMute() const { return !mutedTrackIDs().empty(); }
    bool hasAnySolo() const { return !soloedTrackIDs().empty(); }
    void setFaderDB(float db, const kadro::Uuid& id) { mix_.setFaderDB(db, id); }

    // Transport and switches.
    void play() { transport_.play(); }
    void pause() { transport_.pause(); }
    void stop() { transport_.stop(); }
    void seek(double toTime) { transport_.seek(toTime); }
    void seekBy(double delta) { transport_.seekBy(delta); }
    double currentTime() const { return player_->currentTime(); }
    // The latest clip end; worked out once for each assignment of the lanes.
    double timelineDuration() const noexcept { return timelineDuration_; }
    void toggleLooping() { transport_.toggleLooping(); }
    void setFollowingPlayhead(bool following) { transport_.setFollowingPlayhead(following); }
    void setSnapInterval(double seconds) { transport_.setSnapInterval(seconds); }
    void toggleSnap() { transport_.toggleSnap(); }
    void setSnapEnabled(bool enabled) { transport_.setSnapEnabled(enabled); }
    void setOutputDevice(const std::optional<std::string>& uid) { transport_.setOutputDevice(uid); }

    // Selection and lane removal.
    void selectTrack(std::optional<kadro::Uuid> id) { laneSelection_.selectTrack(id); }
    void toggleTrackSelection(const kadro::Uuid& id) { laneSelection_.toggleTrackSelection(id); }
    void selectTrackRange(const kadro::Uuid& to) { laneSelection_.selectTrackRange(to); }
    void clickClip(const kadro::Uuid& id, bool command, bool shift) {
        laneSelection_.clickClip(id, command, shift);
    }
    void selectClip(std::optional<kadro::Uuid> id) { laneSelection_.selectClip(id); }
    void selectRange(double from, double to) { laneSelection_.selectRange(from, to); }
    void clearSelection() { laneSelection_.clearSelection(); }
    void removeTrack(const kadro::Uuid& id) { laneSelection_.removeTrack(id); }
    const kadro::LogChannel& selLog() const noexcept { return laneSelection_.selLog(); }

    // Markers.
    void setMarkers(std::vector<Marker> list) { markerEdits_.set(std::move(list)); }
    void addMarker(double at) { markerEdits_.add(at); }
    std::optional<double> nextMarkerTime(double after) const { return markerEdits_.nextTime(after); }
    std::optional<double> previousMarkerTime(double before) const {
        return markerEdits_.previousTime(before);
    }
    void removeNearestMarker(double to) { markerEdits_.removeNearest(to); }

    // Undo history.
    void undo();
    void redo();
    void beginUndoGroup(const std::string& name);
    void endUndoGroup();
    void clearUndoHistory();
    void setUndoEnabled(bool enabled);

    // Tempo and grid.
    void setBPM(double bpm) { tempoGrid_.setBPM(bpm); }
    void setTimeSignature(TimeSignature signature) { tempoGrid_.setTimeSignature(signature); }
    void setGridMode(GridMode mode) { tempoGrid_.setGridMode(mode); }
    void setGridDivision(GridDivision division) { tempoGrid_.setGridDivision(division); }
    double gridLineInterval() const { return tempoGrid_.gridLineInterval(); }
    asio::awaitable<void> detectTempo(bool applying) { return tempoGrid_.detectTempo(applying); }

    // Loading. None throws: a failed file is reported in `loadError`.
    asio::awaitable<void> addTracks(std::vector<TrackPlacement> placements) {
        return loading_.addTracks(std::move(placements));
    }
    asio::awaitable<void> addTrack(std::string name, TrackCategory category,
                                   std::vector<ClipPlacement> clips) {
        return loading_.addTrack(std::move(name), std::move(category), std::move(clips));
    }
    asio::awaitable<void> addTrack(std::filesystem::path url, std::string name, double startTime,
                                   bool splitOnSilence, bool trimLeadingSilence, TrackCategory category) {
        return loading_.addTrack(std::move(url), std::move(name), startTime, splitOnSilence,
                                 trimLeadingSilence, std::move(category));
    }
    // A file's identity: its lexically normal absolute path.
    static std::filesystem::path standardizedPath(const std::filesystem::path& path) {
        return EngineLoading::standardizedPath(path);
    }

private:
    friend class EngineLoading;
    friend class EngineMarkers;
    friend class EngineMix;
    friend class EngineSelection;
    friend class EngineTempo;
    friend class EngineTransport;

    // Publication.
    template <class T> T assign(Field<T>& field, T value) {
        objectWillChange();
        return field.assign(std::move(value));
    }
    // The lane peaks follow the new list, except for a pure reordering (`Peaks::keep`).
    enum class Peaks { refresh, keep };
    void assignTracks(std::vector<Track> next, Peaks peaks = Peaks::refresh);

    // Lanes.
    void reindexLanes();
    void handOverLanes(); // the player's setTracks, then the gain push
    double snapped(double time) const;
    const Track* laneHoldingClip(const kadro::Uuid& clipID) const;
    // The lane list with the lane at `lane` replaced by one holding `clips`.
    std::vector<Track> withClips(std::size_t lane, std::vector<TrackClip> clips) const;
    // Replaces the clip at (`lane`, `clip`) and hands the lanes over.
    void commitClip(std::size_t lane, std::size_t clip, TrackClip edited);
    // Replaces the lane list in a new order and hands it over.
    void commitOrder(std::vector<Track> order);

    // Undo.
    void noteUndoable(const std::string& name, std::optional<std::vector<Track>> tracksBefore,
                      std::optional<std::vector<Marker>> markersBefore, std::optional<UuidSet> mutedBefore,
                      std::optional<UuidSet> soloedBefore, std::optional<LevelMap> faderBefore);
    TimelineSnapshot currentUndoSnapshot(const std::string& actionName,
                                         std::optional<TimelineSnapshot::CoalescingKey> key) const;
    void commitPendingUndo();
    void applyUndoSnapshot(TimelineSnapshot snapshot);
    void refreshUndoAvailability();
    void stepHistory(SnapshotHistory::Stack from, SnapshotHistory::Stack to);
    double uptimeSeconds() const;

    std::shared_ptr<EngineLife> life_;
    Runtime runtime_;
    std::shared_ptr<const AudioFileLoading> loader_;
    std::shared_ptr<MultiTrackPlaying> player_;
    std::int64_t baseBinSize_;
    std::int64_t decodeBatchWidth_;
    std::shared_ptr<TrackDecodeGate> decodeGate_;
    EngineSelection laneSelection_{*this};

    std::int64_t orderVersion_ = 0;
    EngineMix mix_{*this};
    EngineTransport transport_{*this};
    EngineMarkers markerEdits_{*this};
    LanePeaks lanePeaks_;
    double timelineDuration_ = 0;

    EngineLoading loading_{*this};
    EngineTempo tempoGrid_{*this};

    SnapshotHistory history_;
};

} // namespace norvi::editor
