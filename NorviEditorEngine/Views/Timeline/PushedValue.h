#pragma once

#include <cmath>

namespace norvi::editor {

// Whether a value pushed into a view changes what it holds; a NaN on either side counts as a change.
inline bool pushedValueDiffers(double held, double pushed) {
    return std::isnan(held) || std::isnan(pushed) || held != pushed;
}
template <class T> bool pushedValueDiffers(const T& held, const T& pushed) {
    return !(held == pushed);
}

} // namespace norvi::editor
