/*
 * Turns a time into bar, beat and tick digits by way of the tempo's position.
 */
#include "NorviEditorEngine/Models/TimeCode/MusicalDigits.h"

#include "NorviEditorEngine/Models/TimeCode/TimecodeDigits.h"

#include <cmath>

namespace norvi::editor {

MusicalReadoutModel MusicalDigits::model(double atSeconds, const Tempo& tempo) {
    const auto p = tempo.position(std::isfinite(atSeconds) ? atSeconds : 0);
    // Minimum widths: tick 5 becomes 0, 0, 5, while bar 12 simply takes two digits.
    return {TimecodeDigits::digits(p.bar, 1), TimecodeDigits::digits(p.beat, 1),
            TimecodeDigits::digits(p.tick, 3)};
}

} // namespace norvi::editor
