/*
 * Keeps the edited project next to the original it came from and runs every change to them. A user
 * edit first passes editable(), then builds a complete new Project, through ProjectEditor or here,
 * and hands it to commit(), which records the old state and swaps in the new one. Edits that
 * change nothing stop before commit(), so they add no history and notify nobody. load(), close(),
 * setShowingOriginal() and resortTracks() change state directly and record nothing. Observers are
 * told before the state changes, so objectWillChange() precedes the assignments.
 */
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"

#include "Kadro2PanelUI/Core/Services/Project/ClipSlate.h"

#include "KadroApp/Project/TrackOrdering.h"
#include "KadroApp/Reorganisation/CategoryChangeNames.h"

#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <utility>

namespace kadro {

ProjectManager::ProjectManager(CategorySettingsProvider categorySettings)
    : categorySettings_(std::move(categorySettings)) {}

void ProjectManager::load(Project original, Project edited, std::optional<MultiAAFManifest> trackBlocks) {
    objectWillChange();
    // Compared before both projects are moved into the members below; afterwards the parameters no
    // longer hold comparable values.
    canShowOriginal_ = original != edited;
    isShowingOriginal_ = false;
    history_ = {};
    trackBlocks_.reset();
    // A manifest with any other import mode is dropped, so sorting and track moves then run
    // without block limits.
    if (trackBlocks && trackBlocks->importMode == MultiAAFImportMode::preserved)
        trackBlocks_ = std::move(trackBlocks);
    originalProject_ = std::move(original);
    project_ = std::move(edited);
    Log::general().info("[Project] Loaded " + Log::quoted(project_->name) + ": " +
                        decimalText(project_->tracks.size()) + " tracks");
}

void ProjectManager::close() {
    objectWillChange();
    originalProject_.reset();
    project_.reset();
    history_ = {};
    canShowOriginal_ = false;
    isShowingOriginal_ = false;
    trackBlocks_.reset();
}

void ProjectManager::setShowingOriginal(bool showing) {
    // A request for the original when both projects were equal at load becomes false here, so it
    // either changes nothing or returns to the edited project.
    const bool shown = showing && canShowOriginal_;
    if (shown == isShowingOriginal_) return;
    objectWillChange();
    isShowingOriginal_ = shown;
    Log::general().info(shown ? "[Project] Showing the original session"
                              : "[Project] Showing the AI analysis");
}

bool ProjectManager::canMoveClips(const ProjectEditor::ClipIDs& clipIDs,
                                  const EntityID<Track>& toTrack) const {
    // editable() has to come first: it proves that project_ holds a value before it is
    // dereferenced.
    return editable() && ProjectEditor::canMoveClips(clipIDs, toTrack, *project_);
}

bool ProjectManager::moveClips(const ProjectEditor::ClipIDs& clipIDs, const EntityID<Track>& toTrack) {
    if (!editable()) return false;
    auto moved = ProjectEditor::movingClips(clipIDs, toTrack, *project_, categorySettings_());
    if (!moved) return false;
    commit(std::move(*moved));
    return true;
}

void ProjectManager::changeCategory(const ProjectEditor::TrackIDs& of, ClipCategory to) {
    if (!editable() || to == ClipCategory::video) return;
    std::vector<Track> tracks = project_->tracks;
    // Works on a copy of the tracks, so project_ still holds the old names and categories for the
    // comparison by CategoryChangeNames::renamed below. Ids in the set that match no track have no
    // effect.
    for (auto& track : tracks)
        if (of.contains(track.id) && track.mediaType != MediaType::video) track.category = to;
    // A name the job gave in the old category's form follows the new one.
    auto sorted = CategoryChangeNames::renamed(project_->tracks, sortedTracks(std::move(tracks)),
                                               project_->clips, categorySettings_());
    // The whole track list is compared, names and order included. Giving tracks the category they
    // already have still commits when the sort moves something.
    if (sorted == project_->tracks) return;
    Log::general().info("[Edit] " + decimalText(of.size()) + " track(s) to " + std::string(enumText(to)) +
                        ", re-sorted");
    Project edited = *project_;
    edited.tracks = std::move(sorted);
    commit(std::move(edited));
}

void ProjectManager::renameTracks(const ProjectEditor::TrackNames& names) {
    if (!editable()) return;
    commitIfChanged(ProjectEditor::renamingTracks(names, *project_));
}

std::optional<EntityID<Track>> ProjectManager::addTrack(const std::string& named, ClipCategory category,
                                                        std::int64_t channelCount,
                                                        const std::optional<EntityID<Track>>& after) {
    if (!editable()) return std::nullopt;
    const std::string name(UnicodeText::trimmed(named));
    if (name.empty()) return std::nullopt;

    Track track;
    track.id = EntityID<Track>{Uuid::random()};
    track.name = name;
    track.proToolsName = name;
    track.category = category;
    track.mediaType = MediaType::audio;
    track.channelCount = channelCount;

    Project edited = *project_;
    // The insert position starts as the end and stays there when `after` is none or matches no
    // track. An anchor at index 2 gives position 3, directly below it.
    auto at = edited.tracks.size();
    if (after) {
        auto anchor = std::find_if(edited.tracks.begin(), edited.tracks.end(),
                                   [&](const Track& t) { return t.id == *after; });
        if (anchor != edited.tracks.end()) at = static_cast<std::size_t>(anchor - edited.tracks.begin()) + 1;
    }
    // The track is copied in, so its id can still be returned after `edited` has been moved away.
    edited.tracks.insert(std::next(edited.tracks.begin(), static_cast<std::ptrdiff_t>(at)), track);
    Log::general().info("[Edit] Added track " + Log::quoted(name) + " at " + decimalText(at));
    commit(std::move(edited));
    return track.id;
}

void ProjectManager::deleteTracks(const ProjectEditor::TrackIDs& trackIDs) {
    if (!editable()) return;
    commitIfChanged(ProjectEditor::deletingTracks(trackIDs, *project_));
}

void ProjectManager::moveTracks(const ProjectEditor::TrackIDs& trackIDs, std::int64_t to) {
    // Can run ahead of editable() because leavesBlock() checks for a loaded project itself.
    if (leavesBlock(trackIDs, to)) {
        Log::general().info("[Edit] Track move refused: it would leave its AAF block");
        return;
    }
    if (!editable()) return;
    commitIfChanged(ProjectEditor::movingTracks(trackIDs, to, *project_));
}

// Replaces the tracks in place instead of through commit(), so the undo and redo stacks stay as
// they are. It asks only for a loaded project, not for editable().
void ProjectManager::resortTracks() {
    if (!project_) return;
    auto sorted = sortedTracks(project_->tracks);
    if (sorted == project_->tracks) return;
    objectWillChange();
    project_->tracks = std::move(sorted);
    Log::general().info("[Project] Tracks re-sorted by the categories' order");
}

void ProjectManager::setSlate(const EntityID<Clip>& of, const std::optional<std::string>& scene,
                              const std::optional<std::string>& take) {
    if (!editable()) return;
    auto record = project_->clips.find(of);
    if (record == project_->clips.end()) return;
    Clip slated = withSlate(record->second, scene, take);
    // Entering the values a clip already has ends here, without a history entry.
    if (slated == record->second) return;
    Project edited = *project_;
    edited.clips[of] = std::move(slated);
    commit(std::move(edited));
}

// Takes the new state by value because the old one is moved into the history before the
// replacement arrives. Between the push and the final assignment project_ holds a moved-from
// value, so nothing may read it there. A new edit also clears the redo stack, whose states
// followed from the replaced project.
void ProjectManager::commit(Project edited) {
    if (!project_) return;
    objectWillChange();
    history_.push(std::move(*project_), UndoHistory::Stack::undo);
    history_.redoStack.clear();
    project_ = std::move(edited);
}

// Dereferences project_ without a check, so callers must have passed editable() first.
void ProjectManager::commitIfChanged(Project edited) {
    if (edited != *project_) commit(std::move(edited));
}

// Reads the clips of the loaded project, so project_ must hold a value. Without a manifest
// `blocks` stays an empty function, and the tracks are sorted without block information.
std::vector<Track> ProjectManager::sortedTracks(std::vector<Track> tracks) const {
    TrackOrdering::BlockOf blocks;
    if (trackBlocks_) blocks = [this](const Track& track) { return blockOf(track); };
    return TrackOrdering::sorted(std::move(tracks), project_->clips, categorySettings_(), blocks);
}

std::optional<std::int64_t> ProjectManager::blockOf(const Track& track) const {
    return trackBlocks_ ? trackBlocks_->entry(track) : std::nullopt;
}

// Compares the block of the track now at `to` with the block of each moved track. With tracks 0
// and 1 in one block and 2 and 3 in another, moving track 0 to 3 is refused and moving it to 1 is
// not. A track without a block, moved or at the target, never causes a refusal. Negative places
// are left to ProjectEditor.
bool ProjectManager::leavesBlock(const ProjectEditor::TrackIDs& trackIDs, std::int64_t to) const {
    if (!trackBlocks_ || !project_ || project_->tracks.empty() || to < 0) return false;
    const auto& tracks = project_->tracks;
    // A place at or past the end has no track of its own, so the last track stands in: with five
    // tracks, `to` 5 is judged by the track at index 4.
    const Track& anchor =
        static_cast<std::size_t>(to) < tracks.size() ? tracks[static_cast<std::size_t>(to)] : tracks.back();
    const auto anchorBlock = blockOf(anchor);
    if (!anchorBlock) return false;
    return std::any_of(tracks.begin(), tracks.end(), [&](const Track& t) {
        if (!trackIDs.contains(t.id)) return false;
        const auto block = blockOf(t);
        return block && *block != *anchorBlock;
    });
}

} // namespace kadro
