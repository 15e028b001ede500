#pragma once

#include <cstdint>

namespace norvi::editor {

// The editor palette's contrast rules.
class EditorInk {
public:
    // Whether the application's palette is closer to a dark appearance than to a light one.
    static bool isDarkDrawingAppearance();
    // `rgb` (0xRRGGBB) itself when its contrast against the editor surface reaches `target`, else moved
    // toward white (dark) or black (light) by a 16-step bisection until it does.
    static std::uint32_t legible(std::uint32_t rgb, bool dark, double target);
    // (L1 + 0.05) / (L2 + 0.05) of the relative luminances.
    static double contrastRatio(std::uint32_t a, double surfaceLuminance);
    static double relativeLuminance(double r, double g, double b);
};

} // namespace norvi::editor
