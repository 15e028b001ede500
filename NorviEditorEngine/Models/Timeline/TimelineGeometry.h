#pragma once
#include <cstdint>

namespace norvi::editor {

// Conversions between audio frames, seconds and horizontal points at one zoom.
struct TimelineGeometry {
    double sampleRate = 0;      // frames per second
    double pointsPerSecond = 0; // zoom

    double x(double forSample) const noexcept { return forSample / sampleRate * pointsPerSecond; }
    double sample(double forX) const noexcept { return forX / pointsPerSecond * sampleRate; }
    double width(double forDuration) const noexcept { return forDuration * pointsPerSecond; }
    double samplesPerPixel() const noexcept { return sampleRate / pointsPerSecond; }
    // The frame under x, truncated and clamped into 0 ... totalFrames; 0 for a non-finite position or
    // a zoom of 0.
    std::int64_t frame(double forX, std::int64_t totalFrames) const noexcept;

    bool operator==(const TimelineGeometry&) const = default;
};

} // namespace norvi::editor
