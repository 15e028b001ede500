#pragma once
#include "Kadro2PanelUI/Navigation/AppRoute.h"
#include "KadroShared/Core/Managers/ObservableObject.h"

namespace kadro {

// The panel's one navigation state: the screen shown and the direction of the latest change. Main
// thread only. Observers are told before every change of screen, also when the route stays the same.
class AppNavigator final : public ObservableObject {
public:
    enum class Direction { forward, back };

    const AppRoute& route() const { return route_; }
    // Not published: assigning it alone tells no one.
    Direction direction() const { return direction_; }

    // Back when the new screen's order is lower than the current one's, else forward; then the route.
    void go(AppRoute to);

private:
    AppRoute route_ = AppRoute::start();
    Direction direction_ = Direction::forward;
};

} // namespace kadro
