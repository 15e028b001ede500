#pragma once

namespace norvi::editor {

// An animated zoom: the scale eases out (cubic) from `fromPPS` to `toPPS` over 0.18 s, around the
// time kept at `viewportX` in the viewport.
struct ZoomGlide {
    static constexpr double duration = 0.18;

    double fromPPS = 0, toPPS = 0, focalTime = 0, viewportX = 0;
    double startedAt = 0; // seconds on the view's clock

    // The glide's progress at `now`, 0 ... 1.
    double progress(double now) const;
    // Points per second at `progress`.
    double scaleAt(double progress) const;
};

} // namespace norvi::editor
