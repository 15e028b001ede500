// The undo history of MultiTrackEngine: whole-state snapshots taken before the first recorded change
// of a pass of main-thread work and committed by a deferred call at its end.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <asio/post.hpp>
#include <chrono>

namespace norvi::editor {

namespace {

// Selection is left out on purpose of the comparison: a pass that changed nothing but the
// selection makes no undo step.
bool sameContent(const TimelineSnapshot& s, const MultiTrackEngine& e) {
    return s.tracks == e.tracks() && s.markers == e.markers() && s.mutedTrackIDs == e.mutedTrackIDs() &&
           s.soloedTrackIDs == e.soloedTrackIDs() && s.faderDB == e.faderDB();
}

} // namespace

double MultiTrackEngine::uptimeSeconds() const {
    return std::chrono::duration<double>(runtime_.clock->now()).count();
}

// Only the first change of a pass holds a snapshot; later ones find it held and return, so they
// share one step. A caller that has already changed a field must pass its old value, or the
// snapshot would contain the new one.
void MultiTrackEngine::noteUndoable(const std::string& name, std::optional<std::vector<Track>> tracksBefore,
                                    std::optional<std::vector<Marker>> markersBefore,
                                    std::optional<UuidSet> mutedBefore, std::optional<UuidSet> soloedBefore,
                                    std::optional<LevelMap> faderBefore) {
    // Taken before the early return, so that a key set for this change cannot stick to a later,
    // unrelated one.
    const auto key = history_.takeCoalescingKey();
    if (!history_.takesSnapshot()) return;
    // The content from before the change: the given before-value, else the field as it stands.
    history_.hold(TimelineSnapshot{tracksBefore ? std::move(*tracksBefore) : tracks(),
                                   markersBefore ? std::move(*markersBefore) : markers(),
                                   mutedBefore ? std::move(*mutedBefore) : mutedTrackIDs(),
                                   soloedBefore ? std::move(*soloedBefore) : soloedTrackIDs(),
                                   faderBefore ? std::move(*faderBefore) : faderDB(), selectedTrackID(),
                                   selectedTrackIDs(), selectedClipID(), selection(),
                                   history_.groupName().value_or(name), key, uptimeSeconds()});
    // The posted call holds the engine weakly, since the engine may be gone when it runs. If a
    // group is open by then, the snapshot stays held until the group ends.
    asio::post(runtime_.main, [weak = WeakEngine(life_)] {
        if (auto life = weak.lock()) life->engine->commitPendingUndo();
    });
}

TimelineSnapshot
MultiTrackEngine::currentUndoSnapshot(const std::string& actionName,
                                      std::optional<TimelineSnapshot::CoalescingKey> key) const {
    return {
        tracks(),           markers(),        mutedTrackIDs(), soloedTrackIDs(), faderDB(), selectedTrackID(),
        selectedTrackIDs(), selectedClipID(), selection(),     actionName,       key,       uptimeSeconds()};
}

// Content that ends a pass as it began, such as a lane renamed and renamed back, leaves no step. A
// merged step leaves the stacks' tops in place, so nothing needs refreshing.
void MultiTrackEngine::commitPendingUndo() {
    auto pending = history_.takePending();
    if (!pending || sameContent(*pending, *this)) return;
    if (history_.record(std::move(*pending))) refreshUndoAvailability();
}

// The restoring flag must span all the assignments; otherwise putting the old state back would
// itself be noted as an undoable change.
void MultiTrackEngine::applyUndoSnapshot(TimelineSnapshot snapshot) {
    history_.setRestoring(true);
    assignTracks(std::move(snapshot.tracks));
    setMarkers(snapshot.markers);
    mix_.assignMuted(snapshot.mutedTrackIDs);
    mix_.assignSoloed(snapshot.soloedTrackIDs);
    mix_.assignFaderDB(snapshot.faderDB);
    assign(selectedTrackID, snapshot.selectedTrackID);
    assign(selectedTrackIDs, snapshot.selectedTrackIDs);
    assign(selectedClipID, snapshot.selectedClipID);
    assign(selection, snapshot.selection);
    ++orderVersion_;
    handOverLanes();
    history_.setRestoring(false);
}

// The names come from the top of each stack, the step that would be taken next. Call it after the
// stacks change.
void MultiTrackEngine::refreshUndoAvailability() {
    const auto& undos = history_.undoStack();
    const auto& redos = history_.redoStack();
    assign(canUndo, !undos.empty());
    assign(canRedo, !redos.empty());
    assign(undoActionName, undos.empty() ? std::nullopt : std::optional(undos.back().actionName));
    assign(redoActionName, redos.empty() ? std::nullopt : std::optional(redos.back().actionName));
}

// Commits the held changes first, so an undo in the same pass as an edit takes back that edit. For
// a redo, a step recorded here clears the redo stack and leaves nothing to pop.
void MultiTrackEngine::stepHistory(SnapshotHistory::Stack from, SnapshotHistory::Stack to) {
    commitPendingUndo();
    auto entry = history_.pop(from);
    if (!entry) return;
    // The live state goes to the other stack before it is overwritten, under the same action name.
    // It gets no coalescing key, so a later fader move cannot merge into it.
    history_.push(to, currentUndoSnapshot(entry->actionName, std::nullopt));
    applyUndoSnapshot(std::move(*entry));
    refreshUndoAvailability();
}

void MultiTrackEngine::undo() {
    stepHistory(SnapshotHistory::Stack::undo, SnapshotHistory::Stack::redo);
}

void MultiTrackEngine::redo() {
    stepHistory(SnapshotHistory::Stack::redo, SnapshotHistory::Stack::undo);
}

void MultiTrackEngine::beginUndoGroup(const std::string& name) {
    history_.beginGroup(name);
}

void MultiTrackEngine::endUndoGroup() {
    // Closing the outermost group commits at once instead of waiting for a posted call; inner ends
    // do nothing more.
    if (history_.endGroup()) commitPendingUndo();
}

void MultiTrackEngine::clearUndoHistory() {
    history_.clear();
    refreshUndoAvailability();
}

void MultiTrackEngine::setUndoEnabled(bool enabled) {
    history_.setEnabled(enabled);
    // Also drops a held snapshot, so a commit already posted finds nothing to record.
    if (!enabled) clearUndoHistory();
}

} // namespace norvi::editor
