#pragma once
// The start screen's choice between its compact and wide layouts by the panel's width: a wide screen
// stays wide down to 700; a compact one turns wide at 760 when the panel grows gradually and already at
// 700 on a jump (the first width, or a change of more than 60).
#include <optional>

namespace kadro {

class StartLayout {
public:
    static constexpr double jump = 60, narrowest = 700, widestCompact = 760;

    // How a new width changed the layout.
    enum class Switch { none, atOnce, animated };

    // Applies the rule to `width`. A switch to wide after a known, non-zero width animates (unless
    // `reduceMotion`); the first switch and every switch to compact happen at once.
    Switch classify(double width, bool reduceMotion);

    bool isWide() const { return isWide_; }
    std::optional<double> measuredWidth() const { return measuredWidth_; }

private:
    bool isWide_ = false;
    std::optional<double> measuredWidth_;
};

} // namespace kadro
