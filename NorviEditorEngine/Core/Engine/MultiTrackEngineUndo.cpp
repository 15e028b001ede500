// The undo history of MultiTrackEngine: whole-state snapshots taken before the first recorded change
// of a pass of main-thread work and committed by a deferred call at its end.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <asio/post.hpp>
#include <chrono>

namespace norvi::editor {

namespace {

constexpr std::size_t undoLimit = 64;
constexpr double coalescingWindow = 0.75; // seconds

bool sameContent(const TimelineSnapshot& s, const MultiTrackEngine& e) {
    return s.tracks == e.tracks() && s.markers == e.markers() && s.mutedTrackIDs == e.mutedTrackIDs() &&
           s.soloedTrackIDs == e.soloedTrackIDs() && s.faderDB == e.faderDB();
}

} // namespace

double MultiTrackEngine::uptimeSeconds() const {
    return std::chrono::duration<double>(runtime_.clock->now()).count();
}

void MultiTrackEngine::noteUndoable(const std::string& name, std::optional<std::vector<Track>> tracksBefore,
                                    std::optional<std::vector<Marker>> markersBefore,
                                    std::optional<UuidSet> mutedBefore, std::optional<UuidSet> soloedBefore,
                                    std::optional<LevelMap> faderBefore) {
    const auto key = std::exchange(nextUndoCoalescingKey_, std::nullopt);
    if (!isUndoEnabled_ || isRestoringUndo_ || pendingUndo_) return;
    // The content from before the change: the given before-value, else the field as it stands.
    pendingUndo_ = TimelineSnapshot{tracksBefore ? std::move(*tracksBefore) : tracks(),
                                    markersBefore ? std::move(*markersBefore) : markers(),
                                    mutedBefore ? std::move(*mutedBefore) : mutedTrackIDs(),
                                    soloedBefore ? std::move(*soloedBefore) : soloedTrackIDs(),
                                    faderBefore ? std::move(*faderBefore) : faderDB(),
                                    selectedTrackID(),
                                    selectedTrackIDs(),
                                    selectedClipID(),
                                    selection(),
                                    undoGroupActionName_.value_or(name),
                                    key,
                                    uptimeSeconds()};
    asio::post(runtime_.main, [weak = Weak(life_)] {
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

void MultiTrackEngine::commitPendingUndo() {
    if (undoGroupDepth_ != 0 || !pendingUndo_) return;
    auto pending = std::move(*pendingUndo_);
    pendingUndo_.reset();
    if (sameContent(pending, *this)) return;
    if (pending.coalescingKey && !undoStack_.empty() &&
        undoStack_.back().coalescingKey == pending.coalescingKey &&
        pending.timestamp - undoStack_.back().timestamp < coalescingWindow) {
        undoStack_.back().timestamp = pending.timestamp;
        return;
    }
    undoStack_.push_back(std::move(pending));
    if (undoStack_.size() > undoLimit) undoStack_.erase(undoStack_.begin(), undoStack_.end() - undoLimit);
    redoStack_.clear();
    refreshUndoAvailability();
}

void MultiTrackEngine::applyUndoSnapshot(TimelineSnapshot snapshot) {
    isRestoringUndo_ = true;
    assignTracks(std::move(snapshot.tracks));
    setMarkers(snapshot.markers);
    assignMuted(snapshot.mutedTrackIDs);
    assignSoloed(snapshot.soloedTrackIDs);
    assignFaderDB(snapshot.faderDB);
    assign(selectedTrackID, snapshot.selectedTrackID);
    assign(selectedTrackIDs, snapshot.selectedTrackIDs);
    assign(selectedClipID, snapshot.selectedClipID);
    assign(selection, snapshot.selection);
    ++orderVersion_;
    handOverLanes();
    isRestoringUndo_ = false;
}

void MultiTrackEngine::refreshUndoAvailability() {
    assign(canUndo, !undoStack_.empty());
    assign(canRedo, !redoStack_.empty());
    assign(undoActionName, undoStack_.empty() ? std::nullopt : std::optional(undoStack_.back().actionName));
    assign(redoActionName, redoStack_.empty() ? std::nullopt : std::optional(redoStack_.back().actionName));
}

void MultiTrackEngine::stepHistory(std::vector<TimelineSnapshot>& source,
                                   std::vector<TimelineSnapshot>& target) {
    commitPendingUndo();
    if (source.empty()) return;
    auto entry = std::move(source.back());
    source.pop_back();
    target.push_back(currentUndoSnapshot(entry.actionName, std::nullopt));
    applyUndoSnapshot(std::move(entry));
    refreshUndoAvailability();
}

void MultiTrackEngine::undo() {
    stepHistory(undoStack_, redoStack_);
}

void MultiTrackEngine::redo() {
    stepHistory(redoStack_, undoStack_);
}

void MultiTrackEngine::beginUndoGroup(const std::string& name) {
    if (undoGroupDepth_++ == 0) undoGroupActionName_ = name;
}

void MultiTrackEngine::endUndoGroup() {
    if (undoGroupDepth_ <= 0) return;
    if (undoGroupDepth_-- != 1) return;
    undoGroupActionName_.reset();
    commitPendingUndo();
}

void MultiTrackEngine::clearUndoHistory() {
    undoStack_.clear();
    redoStack_.clear();
    pendingUndo_.reset();
    nextUndoCoalescingKey_.reset();
    refreshUndoAvailability();
}

void MultiTrackEngine::setUndoEnabled(bool enabled) {
    isUndoEnabled_ = enabled;
    if (!enabled) clearUndoHistory();
}

} // namespace norvi::editor
