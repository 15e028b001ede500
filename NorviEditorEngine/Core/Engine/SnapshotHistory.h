#pragma once
#include "NorviEditorEngine/Core/Engine/TimelineSnapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norvi::editor {

// The undo and redo stacks of whole-timeline snapshots, and the snapshot held for the pass of changes
// under way. Holds at most 64 steps; fader moves of one lane within 0.75 s make one step. The engine
// takes and restores the snapshots.
class SnapshotHistory {
public:
    enum class Stack { undo, redo };

    const std::vector<TimelineSnapshot>& undoStack() const noexcept { return undoStack_; }
    const std::vector<TimelineSnapshot>& redoStack() const noexcept { return redoStack_; }
    bool hasPending() const noexcept { return pending_.has_value(); }
    bool isEnabled() const noexcept { return isEnabled_; }
    void setEnabled(bool enabled) noexcept { isEnabled_ = enabled; }
    // While restoring a step, changes open no pending snapshot. Answers the previous setting.
    bool setRestoring(bool restoring) noexcept { return std::exchange(isRestoring_, restoring); }

    // What the next change may merge with; taken by the next change noted, recorded or not.
    void setNextCoalescingKey(TimelineSnapshot::CoalescingKey key) { nextCoalescingKey_ = key; }
    std::optional<TimelineSnapshot::CoalescingKey> takeCoalescingKey();
    // Whether a change now holds a snapshot: enabled, not restoring, none held yet.
    bool takesSnapshot() const noexcept { return isEnabled_ && !isRestoring_ && !pending_; }
    void hold(TimelineSnapshot snapshot) { pending_ = std::move(snapshot); }
    // The held snapshot, unless a group is open.
    std::optional<TimelineSnapshot> takePending();
    // Pushes a step onto the undo stack and clears the redo stack; false when the step merged with
    // the last one instead, which changes only its time.
    bool record(TimelineSnapshot step);

    std::optional<TimelineSnapshot> pop(Stack stack);
    void push(Stack stack, TimelineSnapshot step) { stackOf(stack).push_back(std::move(step)); }

    // Groups nest; the outermost names the steps taken within it. True when the outermost closes.
    void beginGroup(const std::string& name);
    bool endGroup();
    const std::optional<std::string>& groupName() const noexcept { return groupName_; }

    // Forgets both stacks, the held snapshot and the next coalescing key.
    void clear();

private:
    std::vector<TimelineSnapshot>& stackOf(Stack stack) {
        return stack == Stack::undo ? undoStack_ : redoStack_;
    }

    std::vector<TimelineSnapshot> undoStack_;
    std::vector<TimelineSnapshot> redoStack_;
    std::optional<TimelineSnapshot> pending_;
    std::optional<TimelineSnapshot::CoalescingKey> nextCoalescingKey_;
    bool isRestoring_ = false;
    bool isEnabled_ = true;
    std::int64_t groupDepth_ = 0;
    std::optional<std::string> groupName_;
};

} // namespace norvi::editor
