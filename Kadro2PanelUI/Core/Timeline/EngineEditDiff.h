#pragma once
// The user's edits between two snapshots of the engine's lanes: clip edits in the earlier clip order,
// then lane removals, at most one order change, then renames and category changes lane by lane. Pure.
#include "Kadro2PanelUI/Core/Timeline/EngineEdit.h"

#include "NorviEditorEngine/Models/Track/Track.h"

#include <cmath>
#include <vector>

namespace kadro {

struct EngineEditDiff {
    EngineEditDiff() = delete;

    // Starts, lengths and source offsets within this many seconds count as unchanged.
    static constexpr double tolerance = 1e-6;

    static std::vector<EngineEdit> edits(const std::vector<norvi::editor::Track>& from,
                                         const std::vector<norvi::editor::Track>& to);
    // Whether two times differ by more than the tolerance (a difference that is not a number does).
    static bool differ(double a, double b) { return !(std::abs(a - b) <= tolerance); }
};

} // namespace kadro
