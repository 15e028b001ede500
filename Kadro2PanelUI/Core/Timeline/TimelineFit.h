#pragma once
// The vertical zoom and the horizontal scale that fit a project into the visualiser's window.
#include <cstdint>

namespace kadro {

struct TimelineFit {
    TimelineFit() = delete;

    static constexpr double laneHeightAtZoomOne = 68;

    // 0.88 without lanes or height; else up to 8 lanes, or 12 from 16 lanes on, fill the height.
    static double verticalZoom(std::int64_t toFit, double inHeight);
    // The usable width (less 250 points) over the length, kept between 20 and 100000 samples a point.
    static double pointsPerSecond(double toFit, double inWindowWidth, std::int64_t sampleRate);
};

} // namespace kadro
