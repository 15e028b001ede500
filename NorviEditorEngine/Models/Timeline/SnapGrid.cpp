/*
 * Rounds to the nearest grid multiple: 1.3 at 0.5 gives 1.5.
 */
#include "NorviEditorEngine/Models/Timeline/SnapGrid.h"

#include <cmath>

namespace norvi::editor {

double SnapGrid::snap(double time, double to) {
    return to > 0 ? std::round(time / to) * to : time;
}

} // namespace norvi::editor
