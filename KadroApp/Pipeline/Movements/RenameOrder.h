#pragma once
// The order a job's track renames run in: a track whose wanted name another renamed track still bears
// waits until that one has moved on, so a chain ("A 1" → "A 2", "A 2" → "A 3") lands on the wanted names.
#include "KadroApp/Pipeline/Movements/JobMovements.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kadro {

struct RenameOrder {
    // The first rename whose wanted name no other pending rename's track bears (names compare without
    // regard to case); none when every one waits on another, a cycle.
    static std::optional<std::size_t> next(const std::vector<JobMovements::Rename>& pending);
};

} // namespace kadro
