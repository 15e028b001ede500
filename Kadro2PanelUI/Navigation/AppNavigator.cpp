/*
 * Changes the route in a fixed order: direction from the old route, notice to observers, then the
 * new route.
 */
#include "Kadro2PanelUI/Navigation/AppNavigator.h"

#include "Kadro2PanelUI/Platform/PanelMainThread.h"

#include <cassert>

namespace kadro {

void AppNavigator::go(AppRoute to) {
    assert(PanelMainThread::isCurrent());
    direction_ = to.order() < route_.order() ? Direction::back : Direction::forward;
    objectWillChange();
    route_ = std::move(to);
}

} // namespace kadro
