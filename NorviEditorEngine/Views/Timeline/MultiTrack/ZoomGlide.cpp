/*
 * Turns a clock time into a glide's progress, capped at 1, and that progress into an eased scale
 * between both ends.
 */
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ZoomGlide.h"

#include "NorviEditorEngine/Views/Motion/Easing.h"

#include <algorithm>

namespace norvi::editor {

double ZoomGlide::progress(double now) const {
    return std::min(1.0, (now - startedAt) / duration);
}

double ZoomGlide::scaleAt(double progress) const {
    return fromPPS + (toPPS - fromPPS) * easeOutCubic(progress);
}

} // namespace norvi::editor
