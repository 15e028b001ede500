#pragma once
#include <asio/awaitable.hpp>
#include <chrono>

namespace kadro {

// Durations of waits and time-outs.
using Duration = std::chrono::nanoseconds;

// A clock that reads and sleeps. `ContinuousClock` is the real one; `ManualClock` stands in for tests.
class Clock {
public:
    virtual ~Clock() = default;

    // The time elapsed since the clock's origin.
    virtual Duration now() const = 0;

    // Suspends the calling coroutine for `duration`. Never fails: it ends early, without an error, when
    // the coroutine is cancelled (at once when it already is).
    virtual asio::awaitable<void> sleep(Duration duration) = 0;
};

} // namespace kadro
