/*
 * Fills the two preset lists and turns a division into its label and its length in ticks.
 */
#include "NorviEditorEngine/Models/Tempo/GridDivision.h"

#include <algorithm>

namespace norvi::editor {

const std::array<GridDivision, 7> GridDivision::noteValues{note(1),  note(2),  note(4), note(8),
                                                           note(16), note(32), note(64)};
const std::array<GridDivision, 7> GridDivision::tickValues{ticks(240), ticks(160), ticks(120), ticks(80),
                                                           ticks(60),  ticks(40),  ticks(30)};

std::string GridDivision::label() const {
    return kind_ == Kind::note ? "1/" + std::to_string(payload_) : std::to_string(payload_) + "t";
}

int GridDivision::cellTicks(int perQuarter) const noexcept {
    if (kind_ == Kind::ticks) return std::max(payload_, 1);
    // A whole note is four quarters, so 1/16 at 480 ticks per quarter is 1920 / 16 = 120; raising
    // the payload to at least 1 avoids dividing by zero.
    return perQuarter * 4 / std::max(payload_, 1);
}

} // namespace norvi::editor
