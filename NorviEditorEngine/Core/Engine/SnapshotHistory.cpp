/*
 * Carries a snapshot from being held to the undo stack, and hands steps back for undo and redo. A
 * held snapshot can be taken only outside groups, then recorded, where it either merges with the
 * last step or becomes a new one.
 */
#include "NorviEditorEngine/Core/Engine/SnapshotHistory.h"

namespace norvi::editor {

namespace {

constexpr std::size_t undoLimit = 64;
constexpr double coalescingWindow = 0.75; // seconds

} // namespace

std::optional<TimelineSnapshot::CoalescingKey> SnapshotHistory::takeCoalescingKey() {
    return std::exchange(nextCoalescingKey_, std::nullopt);
}

std::optional<TimelineSnapshot> SnapshotHistory::takePending() {
    if (groupDepth_ != 0 || !pending_) return std::nullopt;
    auto pending = std::move(*pending_);
    pending_.reset();
    return pending;
}

bool SnapshotHistory::record(TimelineSnapshot step) {
    // Merging keeps the older snapshot but renews its time, so the window slides: moves at 10.0,
    // 10.5 and 11.0 make one step, and one at 11.8 starts another.
    if (step.coalescingKey && !undoStack_.empty() && undoStack_.back().coalescingKey == step.coalescingKey &&
        step.timestamp - undoStack_.back().timestamp < coalescingWindow) {
        undoStack_.back().timestamp = step.timestamp;
        return false;
    }
    undoStack_.push_back(std::move(step));
    if (undoStack_.size() > undoLimit) undoStack_.erase(undoStack_.begin(), undoStack_.end() - undoLimit);
    redoStack_.clear();
    return true;
}

std::optional<TimelineSnapshot> SnapshotHistory::pop(Stack stack) {
    auto& source = stackOf(stack);
    if (source.empty()) return std::nullopt;
    auto step = std::move(source.back());
    source.pop_back();
    return step;
}

void SnapshotHistory::beginGroup(const std::string& name) {
    if (groupDepth_++ == 0) groupName_ = name;
}

bool SnapshotHistory::endGroup() {
    // An end without a begin is ignored, so the depth cannot go negative.
    if (groupDepth_ <= 0) return false;
    if (groupDepth_-- != 1) return false;
    groupName_.reset();
    return true;
}

void SnapshotHistory::clear() {
    undoStack_.clear();
    redoStack_.clear();
    pending_.reset();
    nextCoalescingKey_.reset();
}

} // namespace norvi::editor
