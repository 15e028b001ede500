/*
 * Picks the layout for a width and remembers that width, so that the next one can be told as a
 * gradual change or a jump.
 */
#include "Kadro2PanelUI/Views/Start/StartLayout.h"

#include <cmath>

namespace kadro {

StartLayout::Switch StartLayout::classify(double width, bool reduceMotion) {
    const auto previous = measuredWidth_;
    measuredWidth_ = width;
    // From a compact 690, a width of 720 stays compact; from 640 it is a jump of 80 and turns
    // wide.
    const bool jumped = !previous || std::abs(*previous - width) > jump;
    const double threshold = isWide_ || jumped ? narrowest : widestCompact;
    const bool wide = width >= threshold;
    if (wide == isWide_) return Switch::none;
    isWide_ = wide;
    if (previous && *previous != 0 && wide) return reduceMotion ? Switch::atOnce : Switch::animated;
    return Switch::atOnce;
}

} // namespace kadro
