#pragma once

namespace norvi::editor {

// The one spring of the editor's and the panel's motion: released at 0 toward 1, with a response (the
// undamped period, seconds) and a damping fraction (below 1 it overshoots, 1 is critical).
struct EditorSpring {
    double response = 0.4;
    double dampingFraction = 0.82;

    // Lane and row reordering, a clip card's lift.
    static constexpr EditorSpring reorder() { return {0.4, 0.82}; }
    // Readouts.
    static constexpr EditorSpring readout() { return {0.3, 0.85}; }

    // Where the spring is `seconds` after its release.
    double position(double seconds) const;
    // When it stays within `tolerance` of its end.
    double settlingTime(double tolerance = 0.0005) const;
};

} // namespace norvi::editor
