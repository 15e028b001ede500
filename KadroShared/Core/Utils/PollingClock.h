#pragma once
#include "KadroShared/Core/Async/Clock.h"

#include <asio/awaitable.hpp>
#include <functional>
#include <memory>

namespace kadro {

// The clock of a condition wait, as two replaceable operations.
struct PollingClock {
    // The current time, as the duration elapsed since a fixed origin; callable from any thread.
    std::function<Duration()> now;
    // Pauses the calling coroutine for a duration; never fails, ends early when it is cancelled.
    std::function<asio::awaitable<void>(Duration)> sleep;

    // The live clock: the continuous monotonic clock, counted from the first reading of `now` in the
    // process.
    static PollingClock continuous();

    // Reads and sleeps on `clock` (a ManualClock in tests), with the clock's own origin.
    static PollingClock on(std::shared_ptr<Clock> clock);
};

} // namespace kadro
