/*
 * Resolves lanes to project tracks, builds the header menu from them and runs the edits behind it.
 * Renaming and creating take two steps: a request with a fresh id is published for a dialog, and
 * the matching commit clears it and calls the project manager. Deleting and changing the category
 * skip the dialog and edit directly. Lane ids belong to the engine and track ids to the project;
 * the adapter translates the one into the other, and `row` adds what the plan knows of the lane.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActions.h"

#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"
#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlanner.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackMenuPopup.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <set>

namespace kadro {
namespace {

std::optional<Track> projectTrack(const std::optional<Project>& project, const EntityID<Track>& id) {
    return project ? project->track(id) : std::nullopt;
}

// The first plan lane whose own track is `track`.
const EngineTimelinePlan::Lane* firstPlanLaneOf(const std::optional<EngineTimelinePlan>& plan, const EntityID<Track>& track) {
    if (!plan) return nullptr;
    const auto lane = std::find_if(plan->lanes.begin(), plan->lanes.end(),
                                   [&](const EngineTimelinePlan::Lane& l) { return l.trackID == track; });
    return lane == plan->lanes.end() ? nullptr : &*lane;
}

// The track's name as the session will bear it (a template track's as it stands); empty when the project has
// no such track.
std::string shownName(const Project& project, const EntityID<Track>& track, ImportSettings::NamingStyle style,
                      const std::set<std::string>& templateNames) {
    // The names come back in the order of `project.tracks`, so one index serves both lists.
    const auto shown = EngineTimelinePlanner::shownNames(project, style, templateNames);
    for (std::size_t i = 0; i < project.tracks.size(); ++i)
        if (project.tracks[i].id == track) return shown[i];
    return {};
}

std::string trimmedName(const std::string& text) {
    return std::string(UnicodeText::trimmed(text));
}

} // namespace

// `self_` holds a pointer to this object and is its only lasting owner, so weak references to it
// expire when the actions are destroyed. Copying is ruled out in the class because a copy would
// share that pointer.
TrackActions::TrackActions(ProjectManaging& projectManager, EngineProjectAdapter& adapter,
                           std::shared_ptr<norvi::editor::MultiTrackEngine> engine, CategoriesProvider categories)
    : self_(std::make_shared<TrackActions*>(this)), projectManager_(projectManager), adapter_(adapter),
      engine_(std::move(engine)), categories_(std::move(categories)) {}

TrackActions::~TrackActions() = default;

// Locking keeps the small pointer cell alive, not the actions themselves, which is enough only
// because everything runs on the main thread.
std::function<void()> TrackActions::weakly(Weak weak, std::function<void(TrackActions&)> body) {
    return [weak = std::move(weak), body = std::move(body)] {
        if (const auto self = weak.lock()) body(**self);
    };
}

std::optional<TrackHeaderTargets::Row> TrackActions::row(const Uuid& ofLane) const {
    const auto track = adapter_.trackID(ofLane);
    if (!track) return std::nullopt;
    const EngineTimelinePlan::Lane* lane = firstPlanLaneOf(adapter_.plan(), *track);
    if (!lane) return std::nullopt;
    return TrackHeaderTargets::Row{*track, lane->members, lane->isVideo};
}

// Follows the engine's lane order, not the order of selection, and leaves out lanes that have no
// track or no plan lane.
std::vector<TrackHeaderTargets::Row> TrackActions::selectedRows() const {
    std::vector<TrackHeaderTargets::Row> rows;
    const auto& selected = engine_->selectedTrackIDs();
    for (const auto& lane : engine_->tracks()) {
        if (!selected.contains(lane.id)) continue;
        if (auto r = row(lane.id)) rows.push_back(std::move(*r));
    }
    return rows;
}

std::optional<std::vector<TrackMenuItem>> TrackActions::headerMenu(const Uuid& forLane) {
    if (projectManager_.isShowingOriginal()) return std::vector<TrackMenuItem>{};
    const auto pressed = row(forLane);
    if (!pressed) return std::nullopt;
    // Must come before `selectedRows` is read. With lanes A and B selected, a press on C selects C
    // alone and the menu concerns C; a press on A keeps both and the menu concerns both.
    if (!engine_->selectedTrackIDs().contains(forLane)) engine_->selectTrack(forLane);
    const TrackHeaderTargets targets(*pressed, selectedRows());
    std::optional<ClipCategory> current;
    if (const auto track = projectTrack(projectManager_.project(), pressed->trackID)) current = track->category;
    return menuItems(targets, !pressed->isVideo, current);
}

// The wording depends on the number of rows: 1 gives "Rename" and "Delete", 3 gives "Rename 3
// Tracks…" and "Delete 3 Tracks". Each handler captures its track ids by value, so a selection
// change while the menu is open doesn't alter what it acts on.
std::vector<TrackMenuItem> TrackActions::menuItems(const TrackHeaderTargets& targets, bool showsCategories,
                                                   std::optional<ClipCategory> current) {
    const bool several = targets.rowCount >= 2;
    const std::string count = std::to_string(targets.rowCount);
    std::vector<TrackMenuItem> items;
    items.push_back({several ? "Rename " + count + " Tracks\u2026" : "Rename", "pencil", std::nullopt, false, false,
                     weakly(self_, [tracks = targets.renameTracks](TrackActions& self) { self.rename(tracks); }),
                     {}});
    ProjectEditor::TrackIDs deleted(targets.targets.begin(), targets.targets.end());
    items.push_back({several ? "Delete " + count + " Tracks" : "Delete", "trash", std::nullopt, true, false,
                     weakly(self_, [deleted](TrackActions& self) { self.projectManager_.deleteTracks(deleted); }),
                     {}});
    // The caller passes false for a video lane, whose menu ends after the delete item.
    if (!showsCategories) return items;
    const CategorySettings settings = categories_();
    TrackMenuItem category{"Change category", "tag", std::nullopt, false, false, {}, {}};
    for (ClipCategory c : {ClipCategory::speech, ClipCategory::music, ClipCategory::sfx}) {
        category.submenu.push_back(
            {settings.name(c),
             "",
             TrackPaint::ofCategory(settings, TrackPaint::Style::colorPalette, c).argb(),
             false,
             current == c,
             weakly(self_,
                    [tracks = targets.targets, c](TrackActions& self) { self.changeCategory(tracks, c); }),
             {}});
    }
    items.push_back(std::move(category));
    return items;
}

// An empty list still counts as handled, so the event is consumed though no menu opens.
bool TrackActions::showHeaderMenu(const Uuid& forLane, const QMouseEvent& event, QWidget& in) {
    const auto items = headerMenu(forLane);
    if (!items) return false;
    if (!items->empty()) TrackMenuPopup::make(*items, in)->popup(event.globalPosition().toPoint());
    return true;
}

// One track leads to the single dialog, more to the batch dialog; no project or an empty list does
// nothing.
void TrackActions::rename(const std::vector<EntityID<Track>>& tracks) {
    const auto& project = projectManager_.project();
    if (!project || tracks.empty()) return;
    if (tracks.size() == 1) {
        std::string name;
        // The plan lane's name is what the user sees; the name is worked out from the project only
        // when the track has no plan lane.
        if (const EngineTimelinePlan::Lane* lane = firstPlanLaneOf(adapter_.plan(), tracks[0])) name = lane->name;
        else name = shownName(*project, tracks[0], adapter_.namingStyle(), categories().allTemplateTrackNames());
        // A fresh id makes a second request for the same track differ from the first, so its
        // dialog is built anew.
        publish(singleRename, std::optional<SingleRename>(SingleRename{Uuid::random(), tracks[0], name}));
        return;
    }
    // The names as the lanes show them, the names the session will give the tracks: a template track's
    // name stands exactly.
    const auto shown =
        EngineTimelinePlanner::shownNames(*project, adapter_.namingStyle(), categories().allTemplateTrackNames());
    BatchRename request{Uuid::random(), {}, {}, {}};
    // Walking the project puts the request in project order whatever the order of `tracks`: for a
    // project A, B, C and tracks C, A, the ids become A, C and `others` holds B. Ids that the
    // project lacks drop out.
    for (std::size_t i = 0; i < project->tracks.size(); ++i) {
        const auto& track = project->tracks[i];
        if (std::find(tracks.begin(), tracks.end(), track.id) != tracks.end()) {
            request.trackIDs.push_back(track.id);
            request.names.push_back(shown[i]);
        } else {
            request.others.push_back(shown[i]);
        }
    }
    publish(batchRename, std::optional<BatchRename>(std::move(request)));
}

// Each commit copies its request first: the caller may pass the published value that dismissing clears.
void TrackActions::commitRename(const SingleRename& pending, const std::string& to) {
    const SingleRename request = pending;
    // Dismissed before the name is checked, so the dialog closes even when nothing is renamed.
    dismissSingleRename();
    const std::string name = trimmedName(to);
    // The dialog starts with the name the lane shows, which may be the track's name in the naming
    // style: left as it was, it renames nothing.
    if (name.empty() || name == trimmedName(request.name)) return;
    projectManager_.renameTracks({{request.trackID, name}});
}

// Sends only the names that differ from the shown ones, as one edit: names A, B against A, C
// rename just the second track. They are compared exactly, without trimming, and a list shorter
// than the request leaves the remaining tracks alone.
void TrackActions::commitBatchRename(const BatchRename& pending, const std::vector<std::string>& to) {
    const BatchRename request = pending;
    dismissBatchRename();
    ProjectEditor::TrackNames changed;
    for (std::size_t i = 0; i < request.trackIDs.size() && i < to.size(); ++i) {
        if (i < request.names.size() && to[i] == request.names[i]) continue;
        changed[request.trackIDs[i]] = to[i];
    }
    if (!changed.empty()) projectManager_.renameTracks(changed);
}

void TrackActions::requestNewTrack(std::int64_t channelCount, const std::vector<EntityID<Clip>>& moving) {
    if (!projectManager_.project() || projectManager_.isShowingOriginal()) return;
    publish(newTrack, std::optional<NewTrack>(NewTrack{Uuid::random(), channelCount, moving}));
}

void TrackActions::commitNewTrack(const NewTrack& pending, const std::string& name, ClipCategory category) {
    // Trimmed before it is cut, so leading blanks don't count towards the limit; of a 70-character
    // name the first 64 remain.
    const std::string kept(UnicodeText::leadingCharacters(UnicodeText::trimmed(name), nameLimit));
    // Returns before dismissing, which keeps the dialog open for another try.
    if (kept.empty()) return;
    const NewTrack request = pending;
    dismissNewTrack();
    // The track of the focused lane goes along as the anchor; it stays empty when no lane is
    // focused or the lane has no track.
    std::optional<EntityID<Track>> anchor;
    if (const auto& focused = engine_->selectedTrackID()) anchor = adapter_.trackID(*focused);
    const auto created = projectManager_.addTrack(kept, category, request.channelCount, anchor);
    // Clips move only once the track exists, since the move needs its id.
    if (created && !request.clipIDs.empty()) projectManager_.moveClips(request.clipIDs, *created);
}

// Looks each track up in the project as it is at the moment of the choice, so tracks that are gone
// by then, and those that aren't audio, are left out.
void TrackActions::changeCategory(const std::vector<EntityID<Track>>& of, ClipCategory to) {
    ProjectEditor::TrackIDs kept;
    for (const auto& id : of) {
        const auto track = projectTrack(projectManager_.project(), id);
        if (track && track->mediaType == MediaType::audio) kept.insert(id);
    }
    projectManager_.changeCategory(kept, to);
}

} // namespace kadro
