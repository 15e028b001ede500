// The two bulk roads of EngineProjectAdapter: rebuilding every lane, and appending the missing lanes
// and putting all lanes into the plan's order. Each runs as a task on the main executor that awaits the
// engine's loading and then finishes in one turn.
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace editor = norvi::editor;

namespace {

// One placement per lane in the same order, which finishRebuild relies on when it pairs lanes with
// names by position.
std::vector<editor::TrackPlacement> placements(const std::vector<EngineTimelinePlan::Lane>& lanes) {
    std::vector<editor::TrackPlacement> out;
    for (const auto& lane : lanes) {
        editor::TrackPlacement placement{lane.name, lane.category, {}};
        for (const auto& clip : lane.clips)
            placement.clips.push_back({clip.id, clip.fileURL, clip.startTime, clip.sourceStart, clip.duration, clip.name});
        out.push_back(std::move(placement));
    }
    return out;
}

// Clip id to the track of the first lane that lists it.
std::unordered_map<Uuid, EntityID<Track>> ownership(const std::vector<EngineTimelinePlan::Lane>& lanes) {
    std::unordered_map<Uuid, EntityID<Track>> out;
    for (const auto& lane : lanes)
        for (const auto& clip : lane.clips) out.emplace(clip.id, lane.trackID);
    return out;
}

// The track of the lane's first clip that the table holds.
std::optional<EntityID<Track>> owner(const editor::Track& lane, const std::unordered_map<Uuid, EntityID<Track>>& table) {
    // Lanes fresh from the engine are recognized by the clips they hold, since the plan knows clip
    // ids but not the ids of new lanes. A lane without a known clip has no owner.
    for (const auto& clip : lane.clips)
        if (const auto found = table.find(clip.id); found != table.end()) return found->second;
    return std::nullopt;
}

} // namespace

void EngineProjectAdapter::rebuild(const EngineTimelinePlan& next, const Project& project) {
    // Mute and solo must be read here, before the task clears the lanes, and are kept per track so
    // that they can be put on the new ones.
    Run run{next.lanes, tracksOf(engine_->mutedTrackIDs()), tracksOf(engine_->soloedTrackIDs()), next, project};
    isApplying_ = true;
    publish(isRebuilding, true);
    rebuildTask_ = spawn(main_, rebuildRun(Weak(self_), engine_, std::move(run)), "timeline rebuild");
}

void EngineProjectAdapter::startAddingLanes(PatchResult missing, const EngineTimelinePlan& next,
                                            const Project& project) {
    isApplying_ = true;
    // Up to 8 lanes are added without announcing a rebuild; from 9 on the flag is published.
    if (missing.lanes.size() > 8) publish(isRebuilding, true);
    Run run{std::move(missing.lanes), std::move(missing.muted), std::move(missing.soloed), next, project};
    rebuildTask_ = spawn(main_, addLanesRun(Weak(self_), engine_, std::move(run)), "timeline lanes");
}

asio::awaitable<void> EngineProjectAdapter::rebuildRun(Weak weak, std::shared_ptr<editor::MultiTrackEngine> engine,
                                                       Run run) {
    // The task holds the engine strongly but the adapter weakly. The engine lasts through the
    // loading, while the adapter may go meanwhile, so it is checked again after the wait.
    if (weak.expired()) co_return;
    engine->clearTracks();
    auto adding = engine->addTracks(placements(run.lanes));
    co_await std::move(adding);
    const auto self = weak.lock();
    if (!self) co_return;
    (**self).finishRebuild(run);
}

// These are toggles, so call this once per lane and only on lanes just added. On a lane already
// muted it would switch the mute off.
void EngineProjectAdapter::applyMix(const Uuid& lane, const EntityID<Track>& track, const Run& run) {
    if (run.muted.contains(track)) engine_->toggleMute(lane);
    if (run.soloed.contains(track)) engine_->toggleSolo(lane);
}

void EngineProjectAdapter::finishRebuild(const Run& run) {
    // The old lanes were cleared, so their ids map to nothing any more.
    trackIDByLane_.clear();
    const auto table = ownership(run.lanes);
    for (const auto& lane : engine_->tracks())
        if (const auto track = owner(lane, table)) trackIDByLane_[lane.id] = *track;
    for (const auto& lane : engine_->tracks())
        if (const auto track = trackIDByLane_.find(lane.id); track != trackIDByLane_.end())
            applyMix(lane.id, track->second, run);
    pushedNames_.clear();
    const auto& lanes = engine_->tracks();
    // Paired by position and not by clips, stopping at the shorter of the two lists.
    for (std::size_t i = 0; i < lanes.size() && i < run.lanes.size(); ++i) pushedNames_[lanes[i].id] = run.lanes[i].name;
    noteEngineState();
    // Released before closingCheck, which may reconcile and start a new task; while one is held,
    // flushEngineEdits ignores the user's edits.
    rebuildTask_.reset();
    publish(isRebuilding, false);
    adopt(run.plan, run.project);
    Log::general().debug("[Timeline] Rebuilt: " + std::to_string(run.plan.lanes.size()) + " lanes");
    closingCheck(run.project);
}

asio::awaitable<void> EngineProjectAdapter::addLanesRun(Weak weak, std::shared_ptr<editor::MultiTrackEngine> engine,
                                                        Run run) {
    if (weak.expired()) co_return;
    // Remembers the lanes that were there before, so that afterwards the added ones can be told
    // apart.
    std::unordered_set<Uuid> before;
    for (const auto& lane : engine->tracks()) before.insert(lane.id);
    auto adding = engine->addTracks(placements(run.lanes));
    co_await std::move(adding);
    const auto self = weak.lock();
    if (!self) co_return;
    (**self).finishAddingLanes(run, before);
}

void EngineProjectAdapter::finishAddingLanes(const Run& run, const std::unordered_set<Uuid>& before) {
    const auto table = ownership(run.lanes);
    std::unordered_map<EntityID<Track>, std::string> names;
    for (const auto& lane : run.lanes) names.emplace(lane.trackID, lane.name);
    const auto lanes = engine_->tracks();
    for (const auto& lane : lanes) {
        // Earlier lanes still have their own mute and solo; toggling them again would reverse
        // both.
        if (before.contains(lane.id)) continue;
        const auto track = owner(lane, table);
        if (!track) continue;
        trackIDByLane_[lane.id] = *track;
        pushedNames_[lane.id] = names[*track];
        applyMix(lane.id, *track, run);
    }
    // Built from all lanes, old and new, because the plan's order mixes them. Planned tracks
    // without a lane are left out of the order.
    std::unordered_map<EntityID<Track>, Uuid> laneOf;
    for (const auto& lane : engine_->tracks())
        if (const auto track = trackIDByLane_.find(lane.id); track != trackIDByLane_.end())
            laneOf.emplace(track->second, lane.id);
    std::vector<Uuid> order;
    for (const auto& lane : run.plan.lanes)
        if (const auto found = laneOf.find(lane.trackID); found != laneOf.end()) order.push_back(found->second);
    engine_->reorderTracks(order);
    noteEngineState();
    rebuildTask_.reset();
    publish(isRebuilding, false);
    Log::general().debug("[Timeline] Patched with " + std::to_string(run.lanes.size()) + " new lane(s)");
    if (engineMatches(run.plan)) {
        adopt(run.plan, run.project);
        closingCheck(run.project);
    } else {
        // If the lanes still do not fit the plan, everything is rebuilt from the same plan, with
        // mute and solo read anew from the lanes as they now stand.
        rebuild(run.plan, run.project);
    }
}

// The project may have changed while the engine was loading. Reconciles once more if a pass was
// asked for, or if the displayed project is gone or differs from the one just applied.
void EngineProjectAdapter::closingCheck(const Project& project) {
    if (needsAnotherPass_) {
        // Cleared before the reconcile, so that a request made during it is not lost.
        needsAnotherPass_ = false;
        reconcile();
        return;
    }
    const auto& displayed = displayedProject();
    if (!displayed || *displayed != project) reconcile();
}

// Runs `body` with no lane selected if two or more were, then selects again those that survived.
// With A, B and C selected and B focused, it selects A, then adds C, then B, so the focused lane
// comes last.
void EngineProjectAdapter::withLaneSelectionAside(const std::function<void()>& body) {
    const auto selection = engine_->selectedTrackIDs();
    const auto focused = engine_->selectedTrackID();
    if (selection.size() < 2) {
        body();
        return;
    }
    engine_->selectTrack(std::nullopt);
    body();
    std::vector<Uuid> others; // the other selected lanes still there, in lane order
    bool focusedLives = false;
    for (const auto& lane : engine_->tracks()) {
        if (lane.id == focused) focusedLives = true;
        else if (selection.contains(lane.id)) others.push_back(lane.id);
    }
    // At most the focused lane is left, so a plain selection will do; if that is gone too, nothing
    // stays selected.
    if (others.empty()) {
        if (focusedLives) engine_->selectTrack(focused);
        return;
    }
    engine_->selectTrack(others.front());
    for (std::size_t i = 1; i < others.size(); ++i) engine_->toggleTrackSelection(others[i]);
    if (focusedLives) engine_->toggleTrackSelection(*focused);
}

} // namespace kadro
