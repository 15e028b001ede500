#pragma once

#include <cmath>

namespace norvi::editor {

// The cubic ease-out of glides, scrolls and zoom steps: u (0 ... 1) of the time to the eased share.
inline double easeOutCubic(double u) {
    return 1 - std::pow(1 - u, 3);
}

} // namespace norvi::editor
