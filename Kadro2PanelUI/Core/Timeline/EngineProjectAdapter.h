#pragma once
// Keeps the editor engine showing the displayed project, and sends the user's engine edits back to the
// project manager. Every project change is planned anew; the engine is then adopted as it is, patched
// in place, given its missing lanes, or rebuilt, the last two in a task on the main executor that
// awaits the engine's loading. Main thread only; tasks and subscriptions hold the adapter weakly.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManaging.h"
#include "Kadro2PanelUI/Core/Timeline/EngineEdit.h"
#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlan.h"

#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Core/Engine/Published.h"

#include <asio/awaitable.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kadro {

class EngineProjectAdapter final : public ObservableObject {
public:
    template <class T> using Field = norvi::editor::Published<T, EngineProjectAdapter>;
    using CategoriesProvider = std::function<CategorySettings()>;
    // The import settings whose video switch and naming style the lanes follow.
    using ImportSettingsProvider = std::function<ImportSettings()>;
    using ClipGroup = std::function<std::vector<Uuid>(const Uuid& clip)>;
    using TrackSet = std::unordered_set<EntityID<Track>>;

    // Queues a first project check, so that a project displayed already reaches the engine.
    EngineProjectAdapter(std::shared_ptr<norvi::editor::MultiTrackEngine> engine, ProjectManaging& projectManager,
                         CategoriesProvider categories, ImportSettingsProvider importSettings);
    ~EngineProjectAdapter() override;
    EngineProjectAdapter(const EngineProjectAdapter&) = delete;
    EngineProjectAdapter& operator=(const EngineProjectAdapter&) = delete;

    // Published: the plan the engine shows (none once cleared), its lane count, and whether a bulk
    // load (a rebuild, or more than eight new lanes) runs.
    Field<std::optional<EngineTimelinePlan>> plan{std::nullopt};
    Field<std::int64_t> laneCount{0};
    Field<bool> isRebuilding{false};

    // The engine clips that move with a clip; none: each clip moves alone.
    ClipGroup clipGroup;

    norvi::editor::MultiTrackEngine& engine() const { return *engine_; }
    std::optional<EntityID<Track>> trackID(const Uuid& ofLane) const;
    std::optional<Uuid> lane(const EntityID<Track>& ofTrack) const;
    // The naming style under which the lanes show their tracks' names.
    ImportSettings::NamingStyle namingStyle() const { return importSettings_().namingStyle; }
    // Plans afresh although the project did not change (after the settings were saved).
    void resync();
    // Whether a rebuild or add-lanes run is under way.
    bool isRunning() const noexcept { return rebuildTask_.has_value(); }
    // Whether the engine shows `plan` as it is, lane by lane: owner, category and clips (names aside).
    bool engineMatches(const EngineTimelinePlan& plan) const;

    // The one contiguous block of lanes whose move turns `old` into `to`, in the order of `to`;
    // `preferring` (the selected lanes) is tried first.
    static std::optional<std::vector<Uuid>> movedBlock(const std::vector<Uuid>& old, const std::vector<Uuid>& to,
                                                       const std::unordered_set<Uuid>& preferring);
    // The ids of one longest common subsequence of the two lists.
    static std::unordered_set<Uuid> longestCommonSubsequence(const std::vector<Uuid>& a, const std::vector<Uuid>& b);
    // The same clips by id, with starts, lengths and source offsets within 1e-6 s and the same file;
    // order and names play no part.
    static bool sameClips(const std::vector<norvi::editor::TrackClip>& engineClips,
                          const std::vector<EngineTimelinePlan::PlannedClip>& plannedClips);

private:
    using Weak = std::weak_ptr<EngineProjectAdapter*>;
    using Lanes = std::vector<EngineTimelinePlan::Lane>;

    struct PatchResult {
        enum class Kind { adopted, missingLanes, rebuild };
        Kind kind = Kind::rebuild;
        Lanes lanes;
        TrackSet muted;
        TrackSet soloed;
    };
    // What a rebuild or add-lanes run was started with.
    struct Run {
        Lanes lanes;
        TrackSet muted;
        TrackSet soloed;
        EngineTimelinePlan plan;
        Project project;
    };
    class Patch;

    template <class T> void publish(Field<T>& field, T value) {
        objectWillChange();
        field.assign(std::move(value));
    }
    const std::optional<Project>& displayedProject() const;
    // Runs `work` once on a later turn of the main executor, however often asked before then.
    void postOnce(bool EngineProjectAdapter::*scheduled, void (EngineProjectAdapter::*work)());

    // Reconciling.
    void reconcile();
    void scheduleProjectCheck();
    void checkProject();
    void adopt(const EngineTimelinePlan& plan, const Project& project);
    void clearEngine();
    void pushNames(const EngineTimelinePlan& plan);
    void noteEngineState(); // the engine's lanes as the baseline of user edits; applying ends
    TrackSet tracksOf(const norvi::editor::MultiTrackEngine::UuidSet& lanes) const;

    // Patching, rebuilding and adding lanes.
    PatchResult patchEngine(const EngineTimelinePlan& plan);
    void rebuild(const EngineTimelinePlan& plan, const Project& project);
    void startAddingLanes(PatchResult missing, const EngineTimelinePlan& plan, const Project& project);
    static asio::awaitable<void> rebuildRun(Weak weak, std::shared_ptr<norvi::editor::MultiTrackEngine> engine, Run run);
    static asio::awaitable<void> addLanesRun(Weak weak, std::shared_ptr<norvi::editor::MultiTrackEngine> engine, Run run);
    void finishRebuild(const Run& run);
    void finishAddingLanes(const Run& run, const std::unordered_set<Uuid>& before);
    void closingCheck(const Project& project);
    void applyMix(const Uuid& lane, const EntityID<Track>& track, const Run& run);
    void withLaneSelectionAside(const std::function<void()>& body);

    // Forwarding engine edits.
    void scheduleEngineFlush();
    void flushEngineEdits();
    void forward(const std::vector<EngineEdit>& edits, const std::vector<norvi::editor::Track>& before);
    void forwardClipMoves(const std::vector<EngineEdit>& edits, const Project& project);
    void forwardLaneDeletions(const std::vector<EngineEdit>& edits, const std::vector<norvi::editor::Track>& before);
    void forwardRenames(const std::vector<EngineEdit>& edits);
    std::vector<EntityID<Track>> members(const EntityID<Track>& of) const;
    void forwardReorder(const std::vector<Uuid>& order, const std::vector<Uuid>& before);

    std::shared_ptr<EngineProjectAdapter*> self_;
    Executor main_;
    std::shared_ptr<norvi::editor::MultiTrackEngine> engine_;
    ProjectManaging& projectManager_;
    CategoriesProvider categories_;
    ImportSettingsProvider importSettings_;
    std::optional<Project> syncedProject_;
    std::unordered_map<Uuid, EntityID<Track>> trackIDByLane_;
    std::unordered_map<EntityID<Track>, Uuid> laneByTrackID_;
    std::unordered_map<Uuid, std::string> pushedNames_;
    std::vector<norvi::editor::Track> lastEngineTracks_;
    bool isApplying_ = false;
    bool isEngineFlushScheduled_ = false;
    bool isProjectCheckScheduled_ = false;
    std::optional<TaskHandle> rebuildTask_;
    bool needsAnotherPass_ = false;
    norvi::editor::MultiTrackEngine::Field<std::vector<norvi::editor::Track>>::Token tracksToken_ = 0;
    ObservableObject::Token projectToken_ = 0;
};

} // namespace kadro
