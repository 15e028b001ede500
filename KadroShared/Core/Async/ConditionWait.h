#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"

#include <asio/awaitable.hpp>
#include <functional>

namespace kadro {

// A wait for an outside effect: check a condition, and until it holds, pause and check again, for at
// most `timeout`.
struct ConditionWait {
    // An asynchronous check; it may record what it found in a place of the caller's.
    using Condition = std::function<asio::awaitable<bool>()>;

    // A time-out that never passes: the wait ends only when the condition holds or on cancellation.
    static constexpr Duration forever = Duration::max();

    // How long the condition may take to hold, counted from the start of the wait.
    Duration timeout{};
    // The pause between two checks.
    Duration interval{};
    std::shared_ptr<Clock> clock = ContinuousClock::shared();

    // True as soon as the condition holds; false when the time-out passes or the calling coroutine is
    // cancelled (never an error). The first check comes at once; the last pause is cut to end at the
    // deadline, where the condition is checked once more.
    asio::awaitable<bool> until(Condition condition) const;
};

} // namespace kadro
