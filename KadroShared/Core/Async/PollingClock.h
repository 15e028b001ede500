#pragma once
#include "KadroShared/Core/Async/Clock.h"

#include <asio/awaitable.hpp>
#include <memory>

namespace kadro {

// The clock of a condition wait: a shared Clock, with that clock's own time origin.
struct PollingClock {
    std::shared_ptr<Clock> clock;

    // The current time, as the duration elapsed since the clock's origin; callable from any thread.
    Duration now() const { return clock->now(); }
    // Pauses the calling coroutine for a duration; never fails, ends early when it is cancelled.
    asio::awaitable<void> sleep(Duration duration) const { return clock->sleep(duration); }

    // The live clock: the continuous monotonic clock, counted from boot like every reading of it.
    static PollingClock continuous();

    // Reads and sleeps on `clock` (a ManualClock in tests).
    static PollingClock on(std::shared_ptr<Clock> clock);
};

} // namespace kadro
