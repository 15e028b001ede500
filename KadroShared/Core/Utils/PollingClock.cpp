/*
 * Builds the two operations either from the process-wide continuous clock or from a given one.
 */
#include "KadroShared/Core/Utils/PollingClock.h"

#include "KadroShared/Core/Async/ContinuousClock.h"

namespace kadro {

namespace {

Duration sinceFirstReading() {
    // Set once, by the first caller, so later readings share one origin.
    static const Duration origin = ContinuousClock::reading();
    return ContinuousClock::reading() - origin;
}

} // namespace

PollingClock PollingClock::continuous() {
    return PollingClock{sinceFirstReading,
                        [](Duration duration) { return ContinuousClock::shared()->sleep(duration); }};
}

PollingClock PollingClock::on(std::shared_ptr<Clock> clock) {
    // Both functions hold the clock, so it lives as long as they do.
    return PollingClock{[clock] { return clock->now(); },
                        [clock](Duration duration) { return clock->sleep(duration); }};
}

} // namespace kadro
