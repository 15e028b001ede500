#pragma once

namespace norvi::editor {

// Snapping of a time to the multiples of a grid interval.
struct SnapGrid {
    // round(time / interval) × interval, halves away from zero; the time itself for an interval of 0
    // or less.
    static double snap(double time, double to);
};

} // namespace norvi::editor
