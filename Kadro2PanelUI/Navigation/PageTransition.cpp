/*
 * Gives a page's signed slide distance: forward, arrivals start at +width and leavers end at
 * -width; back mirrors this.
 */
#include "Kadro2PanelUI/Navigation/PageTransition.h"

namespace kadro {

double PageTransition::offset(double width) const {
    if (reduceMotion || phase == Phase::shown) return 0;
    const bool forward = navigator->direction() == AppNavigator::Direction::forward;
    const bool fromRight = phase == Phase::arriving ? forward : !forward;
    return fromRight ? width : -width;
}

} // namespace kadro
