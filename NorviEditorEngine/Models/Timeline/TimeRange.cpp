/*
 * Orders a span's ends and clamps them to limits.
 */
#include "NorviEditorEngine/Models/Timeline/TimeRange.h"

#include <algorithm>

namespace norvi::editor {

TimeRange::TimeRange(double from, double to) : start(std::min(from, to)), end(std::max(from, to)) {}

TimeRange TimeRange::clamped(double lower, double upper) const {
    // A range wholly outside collapses to an empty one: 8 to 9 within 0 to 5 gives 5 to 5.
    const auto limit = [&](double t) { return std::min(std::max(t, lower), upper); };
    return {limit(start), limit(end)};
}

} // namespace norvi::editor
