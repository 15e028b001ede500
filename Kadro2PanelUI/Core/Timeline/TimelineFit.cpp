/*
 * Divides the window by the content and clamps the result to usable limits.
 */
#include "Kadro2PanelUI/Core/Timeline/TimelineFit.h"

#include <algorithm>

namespace kadro {

double TimelineFit::verticalZoom(std::int64_t toFit, double inHeight) {
    if (toFit <= 0 || !(inHeight > 0)) return 0.88;
    // Ten lanes in a height of 680 are fitted as 8: 85 points each, a zoom of 1.25.
    const std::int64_t lanes = toFit >= 16 ? 12 : toFit >= 9 ? 8 : toFit;
    return std::clamp(inHeight / double(lanes) / laneHeightAtZoomOne, 0.5, 3.0);
}

double TimelineFit::pointsPerSecond(double toFit, double inWindowWidth, std::int64_t sampleRate) {
    const double rate = sampleRate < 1 ? 1.0 : double(sampleRate);
    // At 48000 the limits are 0.48 and 2400 points a second; an empty project takes the upper one.
    const double lower = rate * 0.00001, upper = rate * 0.05;
    if (!(toFit > 0)) return upper;
    const double usable = std::max(inWindowWidth - 250, 1.0);
    return std::clamp(usable / toFit, lower, upper);
}

} // namespace kadro
