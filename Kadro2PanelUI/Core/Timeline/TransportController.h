#pragma once
// The visualiser's transport over the editor engine: play and pause, a selected range played once or
// looped, previews of one clip on its soloed lane, stop and return, seeks that keep the exact sample,
// clip and lane stepping, and the playhead time for display from a 60 Hz clock. Main thread only;
// publishes as the engine does. The clock and the preview's stop sleep on the given Clock.
#include "Kadro2PanelUI/Core/Timeline/ClipNavigator.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineViewport.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Project/Project.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Core/Engine/Published.h"
#include "NorviEditorEngine/Views/Motion/ViewTimer.h"

#include <functional>
#include <memory>
#include <optional>

namespace kadro {

inline const Project* projectOrNull(const std::optional<Project>& project) {
    return project ? &*project : nullptr;
}

class TransportController final : public ObservableObject {
public:
    template <class T> using Field = norvi::editor::Published<T, TransportController>;
    // The project shown, or null; read at once, never kept.
    using ProjectSource = std::function<const Project*()>;
    using TrackOfLane = std::function<std::optional<EntityID<Track>>(const Uuid& lane)>;

    static constexpr std::int64_t rateWithoutProject = 48000;
    static constexpr double clockInterval = 1.0 / 60;
    static constexpr double displayThreshold = 1.0 / 120;
    static constexpr double endMargin = 0.05;
    static constexpr double previewSlack = 0.12;
    static constexpr double seekTolerance = 0.001;

    TransportController(std::shared_ptr<norvi::editor::MultiTrackEngine> engine, ProjectSource project,
                        TrackOfLane trackOfLane, TimelineViewport& viewport, std::shared_ptr<Clock> clock);
    ~TransportController() override;
    TransportController(const TransportController&) = delete;
    TransportController& operator=(const TransportController&) = delete;

    Field<bool> isLooping{false};
    Field<double> displayTime{0};
    Field<bool> isPlaying{false};
    // What the last play could not do, for the user: the audio output did not start. None once one plays.
    Field<std::optional<std::string>> playbackFailure{std::nullopt};

    // The sentence for an output that did not start, with the output's reason.
    static std::string playbackFailureText(const std::string& reason);

    norvi::editor::MultiTrackEngine& engine() const { return *engine_; }
    void setLooping(bool looping) { publish(isLooping, looping); }

    void halt();
    void seek(double to);
    std::int64_t playheadSample() const;
    void togglePlayback();
    void returnToStart();
    void toggleLoop() { setLooping(!isLooping()); }
    void previousClip(bool fallbackToFirstLane);
    void nextClip(bool fallbackToFirstLane);
    bool canGoToPreviousClip() const;
    bool canGoToNextClip() const;
    void selectAdjacentLane(std::int64_t step);
    void preview(norvi::editor::TimeRange range, const Uuid& lane);

private:
    struct Seek {
        double time = 0;
        std::int64_t sample = 0;
    };

    template <class T> void publish(Field<T>& field, T value) {
        objectWillChange();
        field.assign(std::move(value));
    }
    std::int64_t projectRate() const;
    std::int64_t samples(double seconds) const;
    std::optional<std::vector<ClipNavigator::Span>> navigationSpans(bool fallbackToFirstLane) const;
    void startClock();
    // Plays; a play whose output did not start says why and leaves the playhead's following as it was.
    void play();
    void tick();
    void engineChanged();
    void selectionChanged(const std::optional<norvi::editor::TimeRange>& selection);

    std::shared_ptr<norvi::editor::MultiTrackEngine> engine_;
    ProjectSource project_;
    TrackOfLane trackOfLane_;
    TimelineViewport& viewport_;
    Executor main_;
    std::optional<norvi::editor::TimeRange> armed_;
    std::optional<Seek> lastSeek_;
    norvi::editor::ViewTimer clock_;
    norvi::editor::ViewTimer previewStop_;
    std::optional<norvi::editor::TimeRange> lastSelection_;
    std::shared_ptr<TransportController*> self_;
    std::uint64_t playingToken_ = 0;
    std::uint64_t selectionToken_ = 0;
};

} // namespace kadro
