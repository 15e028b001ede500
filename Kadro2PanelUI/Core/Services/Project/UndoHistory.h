#pragma once
// Earlier states of the edited project as whole snapshots, oldest first, each stack capped at 50.
#include "KadroShared/Models/Project/Project.h"

#include <cstddef>
#include <vector>

namespace kadro {

struct UndoHistory {
    static constexpr std::size_t limit = 50;
    enum class Stack { undo, redo };

    std::vector<Project> undoStack;
    std::vector<Project> redoStack;

    // Appends `snapshot`, then drops the oldest snapshots beyond the limit.
    void push(Project snapshot, Stack onto);

    bool operator==(const UndoHistory&) const = default;
};

} // namespace kadro
