#pragma once
// The session-data step: the Import Session Data options (saved through the store on every edit), the
// template-track switch, the template's tracks read live from Pro Tools and the routing of each analysed
// track to a template track or a new one, with the matching list's selection. Main thread only; create
// it in a shared_ptr (reads hold it weakly).
#include "Kadro2PanelUI/Core/Pipeline/MatchTemplateRows.h"
#include "Kadro2PanelUI/Core/Services/Project/ProjectManaging.h"

#include "KadroApp/Pipeline/Template/TemplateTrackListing.h"

#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Core/Managers/SessionDataManaging.h"
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kadro {

class SessionDataViewModel : public ObservableObject, public std::enable_shared_from_this<SessionDataViewModel> {
public:
    using TrackID = MatchTemplateRows::TrackID;
    using Row = MatchTemplateRows::Row;
    using Destination = MatchTemplateRows::Destination;
    using ClickKind = MatchTemplateRows::ClickKind;
    using SettingsProvider = std::function<ImportSettings()>;

    enum class Mode { importAAF, zedizove };

    // The offered template tracks and the state of their read.
    struct TemplateTracksState {
        enum class Phase { loaded, failed, loading };
        Phase phase = Phase::loaded;
        std::vector<TemplateTrack> tracks; // when loaded
        std::string message;               // when failed

        static TemplateTracksState loaded(std::vector<TemplateTrack> tracks) { return {Phase::loaded, std::move(tracks), {}}; }
        static TemplateTracksState failed(std::string message) { return {Phase::failed, {}, std::move(message)}; }
        static TemplateTracksState loading() { return {Phase::loading, {}, {}}; }
        bool operator==(const TemplateTracksState&) const = default;
    };

    static constexpr const char* failureHintText = "Pro Tools not reachable \u2014 showing the defaults";

    // Starts no read; the options come from the store.
    SessionDataViewModel(ProjectManaging& projectManager, SessionDataManaging& store, TemplateTrackListing& trackList,
                         SettingsProvider settings, Mode mode = Mode::importAAF, bool isMultiAAF = false);
    ~SessionDataViewModel() override;

    const SessionData& sessionData() const { return sessionData_; }
    bool importsTemplateTracks() const { return importsTemplateTracks_; }
    void setImportsTemplateTracks(bool imports);
    const TemplateTracksState& templateTracks() const { return templateTracks_; }
    const MatchTemplateRows::Routings& trackRoutings() const { return trackRoutings_; }
    const std::unordered_set<TrackID>& selection() const { return selection_; }
    Mode mode() const { return mode_; }
    bool isMultiAAF() const { return isMultiAAF_; }

    const std::optional<Project>& project() const { return projectManager_.project(); }
    // An import's rows leave out the empty tracks the job deletes once it has made them.
    std::vector<Row> rows() const;
    std::int64_t sampleRate() const;
    int stepTotal() const { return isMultiAAF_ ? 3 : 2; }
    bool importsVideo() const { return settings_().showsVideoTracks; }
    bool canRefresh() const { return templateTracks_.phase != TemplateTracksState::Phase::loading; }
    // The list for the track menu, in the colours the tracks land in: none while loading, empty after a
    // failed read.
    std::optional<std::vector<TemplateTrack>> menuTracks() const;
    std::optional<std::string> failureHint() const;
    // The loaded template's names when they can tell a missing track (AAF imports only).
    std::optional<std::unordered_set<std::string>> availableNames() const;

    // Leaving the timeline for this step: clears the selection (and the routings of AAF imports) and
    // reads the template's tracks again.
    void enterFromVisualizer(std::optional<Mode> mode, std::optional<bool> isMultiAAF);
    // A new job: routings, selection and template tracks back to their start; the options stay.
    void reset();
    // Reads the template's tracks again, dropping the routings; nothing while a read runs.
    void refresh();

    Destination destination(const Row& row) const;
    // The colour the row's template track lands in; 0 for a new track, a missing one or no colour.
    std::uint32_t destinationColour(const Row& row) const;
    // The colour the row's track lands in: its template track's when it goes onto one, else its own.
    std::uint32_t landedColour(const Row& row) const;
    void click(const TrackID& row, ClickKind kind);
    // Routes the row, or the whole selection when the row is part of a selection of two or more.
    void assign(const std::optional<std::string>& name, const TrackID& from);
    // Selects the row alone unless it is selected, then routes the selection.
    void assignFromContextMenu(const std::optional<std::string>& name, const TrackID& on);
    std::size_t contextTargetCount(const TrackID& of) const;

    void update(const std::function<SessionData(SessionData)>& transform);
    // False (nothing stored) unless the text is 0 to 10,000,000 milliseconds.
    bool commitHandleSize(const std::string& text);
    void commitMappedStart(const std::vector<std::int64_t>& fields);

private:
    bool landsNothing(const Row& row) const;
    void startRead();
    static asio::awaitable<void> read(std::weak_ptr<SessionDataViewModel> weak, TemplateTrackListing& list,
                                      std::uint64_t generation);
    void finishRead(std::uint64_t generation, TemplateTracksState state);
    void cancelRead();
    void route(const std::optional<std::string>& name, const std::unordered_set<TrackID>& ids);
    void setSelection(std::unordered_set<TrackID> selection);

    ProjectManaging& projectManager_;
    SessionDataManaging& store_;
    TemplateTrackListing& trackList_;
    SettingsProvider settings_;
    ObservableObject::Token projectToken_ = 0;

    SessionData sessionData_;
    bool importsTemplateTracks_ = true;
    TemplateTracksState templateTracks_;
    MatchTemplateRows::Routings trackRoutings_;
    std::unordered_set<TrackID> selection_;
    Mode mode_;
    bool isMultiAAF_;
    std::optional<TrackID> anchor_;
    TaskHandle loadTask_;
    std::uint64_t readGeneration_ = 0; // only the newest read publishes
};

} // namespace kadro
