/*
 * Finds the audio frame under a horizontal position, kept within the clip's frame count.
 */
#include "NorviEditorEngine/Models/Timeline/TimelineGeometry.h"

#include <cmath>

namespace norvi::editor {

std::int64_t TimelineGeometry::frame(double forX, std::int64_t totalFrames) const noexcept {
    if (!std::isfinite(forX) || pointsPerSecond == 0) return 0;
    const double exact = std::trunc(sample(forX));
    if (std::isnan(exact) || exact <= 0) return 0;
    // Compared as doubles before the cast, so a huge or infinite value never reaches the integer
    // conversion.
    if (exact >= double(totalFrames)) return totalFrames < 0 ? 0 : totalFrames;
    return std::int64_t(exact);
}

} // namespace norvi::editor
