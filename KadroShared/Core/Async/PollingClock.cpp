/*
 * Both factories only choose the clock a PollingClock shares; `on` stores its pointer unchecked,
 * so it must not be null.
 */
#include "KadroShared/Core/Async/PollingClock.h"

#include "KadroShared/Core/Async/ContinuousClock.h"

namespace kadro {

PollingClock PollingClock::continuous() {
    return PollingClock{ContinuousClock::shared()};
}

PollingClock PollingClock::on(std::shared_ptr<Clock> clock) {
    return PollingClock{std::move(clock)};
}

} // namespace kadro
