#pragma once

#include <cmath>

namespace norvi::editor {

// The cubic ease-out of glides, scrolls and zoom steps: u (0 ... 1) of the time to the eased share.
inline double easeOutCubic(double u) {
    return 1 - std::pow(1 - u, 3);
}

// The cubic ease-in-out of clearing a selection.
inline double easeInOutCubic(double u) {
    return u < 0.5 ? 4 * u * u * u : 1 - std::pow(2 - 2 * u, 3) / 2;
}

} // namespace norvi::editor
