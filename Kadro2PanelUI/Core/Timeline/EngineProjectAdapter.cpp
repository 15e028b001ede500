#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"

#include "Kadro2PanelUI/Core/Timeline/EngineEditDiff.h"
#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlanner.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/Log.h"

#include <asio/post.hpp>

namespace kadro {

namespace editor = norvi::editor;

EngineProjectAdapter::EngineProjectAdapter(std::shared_ptr<editor::MultiTrackEngine> engine,
                                           ProjectManaging& projectManager, CategoriesProvider categories,
                                           ImportSettingsProvider importSettings)
    : self_(std::make_shared<EngineProjectAdapter*>(this)), main_(MainExecutor::get()), engine_(std::move(engine)),
      projectManager_(projectManager), categories_(std::move(categories)),
      importSettings_(std::move(importSettings)) {
    tracksToken_ = engine_->tracks.subscribe([this](const std::vector<editor::Track>&) { scheduleEngineFlush(); });
    projectToken_ = projectManager_.observe([this] { scheduleProjectCheck(); });
    scheduleProjectCheck();
}

EngineProjectAdapter::~EngineProjectAdapter() {
    engine_->tracks.unsubscribe(tracksToken_);
    projectManager_.stopObserving(projectToken_);
}

std::optional<EntityID<Track>> EngineProjectAdapter::trackID(const Uuid& ofLane) const {
    const auto found = trackIDByLane_.find(ofLane);
    if (found == trackIDByLane_.end()) return std::nullopt;
    return found->second;
}

std::optional<Uuid> EngineProjectAdapter::lane(const EntityID<Track>& ofTrack) const {
    const auto found = laneByTrackID_.find(ofTrack);
    if (found == laneByTrackID_.end()) return std::nullopt;
    return found->second;
}

void EngineProjectAdapter::resync() {
    syncedProject_.reset();
    reconcile();
}

const std::optional<Project>& EngineProjectAdapter::displayedProject() const {
    return projectManager_.isShowingOriginal() ? projectManager_.originalProject() : projectManager_.project();
}

void EngineProjectAdapter::reconcile() {
    if (rebuildTask_) {
        needsAnotherPass_ = true;
        return;
    }
    const auto& displayed = displayedProject();
    if (!displayed) {
        if (!engine_->tracks().empty() || plan()) clearEngine();
        return;
    }
    const Project project = *displayed;
    const auto settings = importSettings_();
    const auto next = EngineTimelinePlanner::plan(project, categories_(), settings.showsVideoTracks,
                                                  settings.namingStyle, settings.colorStyle);
    if (engineMatches(next)) {
        adopt(next, project);
        return;
    }
    auto result = patchEngine(next);
    switch (result.kind) {
    case PatchResult::Kind::adopted:
        adopt(next, project);
        break;
    case PatchResult::Kind::missingLanes:
        startAddingLanes(std::move(result), next, project);
        break;
    case PatchResult::Kind::rebuild:
        Log::general().debug("[Timeline] No patch reaches the plan: rebuilding");
        rebuild(next, project);
        break;
    }
}

void EngineProjectAdapter::postOnce(bool EngineProjectAdapter::*scheduled, void (EngineProjectAdapter::*work)()) {
    if (this->*scheduled) return;
    this->*scheduled = true;
    asio::post(main_, [weak = Weak(self_), scheduled, work] {
        const auto self = weak.lock();
        if (!self) return;
        EngineProjectAdapter& adapter = **self;
        adapter.*scheduled = false;
        (adapter.*work)();
    });
}

void EngineProjectAdapter::scheduleProjectCheck() {
    postOnce(&EngineProjectAdapter::isProjectCheckScheduled_, &EngineProjectAdapter::checkProject);
}

void EngineProjectAdapter::checkProject() {
    if (displayedProject() != syncedProject_) reconcile();
}

bool EngineProjectAdapter::sameClips(const std::vector<editor::TrackClip>& engineClips,
                                     const std::vector<EngineTimelinePlan::PlannedClip>& plannedClips) {
    if (engineClips.size() != plannedClips.size()) return false;
    std::unordered_map<Uuid, const editor::TrackClip*> byID;
    for (const auto& clip : engineClips) byID.emplace(clip.id, &clip);
    for (const auto& planned : plannedClips) {
        const auto found = byID.find(planned.id);
        if (found == byID.end()) return false;
        const editor::TrackClip& clip = *found->second;
        if (EngineEditDiff::differ(clip.startTime, planned.startTime) ||
            EngineEditDiff::differ(clip.duration, planned.duration) ||
            EngineEditDiff::differ(clip.sourceStart, planned.sourceStart) ||
            editor::MultiTrackEngine::standardizedPath(clip.sourceURL) !=
                editor::MultiTrackEngine::standardizedPath(planned.fileURL))
            return false;
    }
    return true;
}

bool EngineProjectAdapter::engineMatches(const EngineTimelinePlan& plan) const {
    const auto& lanes = engine_->tracks();
    if (lanes.size() != plan.lanes.size()) return false;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const auto owner = trackIDByLane_.find(lanes[i].id);
        if (owner == trackIDByLane_.end() || owner->second != plan.lanes[i].trackID) return false;
        if (!(lanes[i].category == plan.lanes[i].category)) return false;
        if (!sameClips(lanes[i].clips, plan.lanes[i].clips)) return false;
    }
    return true;
}

void EngineProjectAdapter::adopt(const EngineTimelinePlan& next, const Project& project) {
    const auto lanes = engine_->tracks();
    laneByTrackID_.clear();
    for (const auto& lane : lanes)
        if (const auto owner = trackIDByLane_.find(lane.id); owner != trackIDByLane_.end())
            laneByTrackID_[owner->second] = lane.id;
    pushNames(next);
    if (laneCount() != std::int64_t(lanes.size())) publish(laneCount, std::int64_t(lanes.size()));
    if (!plan() || plan()->lanes != next.lanes) publish(plan, std::optional<EngineTimelinePlan>(next));
    syncedProject_ = project;
}

void EngineProjectAdapter::pushNames(const EngineTimelinePlan& next) {
    if (engine_->tracks().size() != next.lanes.size()) return;
    isApplying_ = true;
    const auto lanes = engine_->tracks();
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const auto& name = next.lanes[i].name;
        const auto pushed = pushedNames_.find(lanes[i].id);
        if (pushed != pushedNames_.end() && pushed->second == name) continue;
        pushedNames_[lanes[i].id] = name;
        if (lanes[i].name != name) engine_->renameTrack(lanes[i].id, name);
    }
    noteEngineState();
}

void EngineProjectAdapter::noteEngineState() {
    lastEngineTracks_ = engine_->tracks();
    isApplying_ = false;
}

void EngineProjectAdapter::clearEngine() {
    isApplying_ = true;
    engine_->clearTracks();
    noteEngineState();
    trackIDByLane_.clear();
    laneByTrackID_.clear();
    pushedNames_.clear();
    publish(laneCount, std::int64_t(0));
    publish(plan, std::optional<EngineTimelinePlan>());
    syncedProject_.reset();
}

EngineProjectAdapter::TrackSet EngineProjectAdapter::tracksOf(const editor::MultiTrackEngine::UuidSet& lanes) const {
    TrackSet out;
    for (const auto& id : lanes)
        if (const auto owner = trackIDByLane_.find(id); owner != trackIDByLane_.end()) out.insert(owner->second);
    return out;
}

} // namespace kadro
