#pragma once
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Stored.h"

#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/experimental/deferred.hpp>
#include <asio/experimental/parallel_group.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <optional>
#include <system_error>
#include <type_traits>

namespace kadro {

// What `withTimeout` yields: the operation's value, or nothing when the time ran out; for an
// operation without a value, whether it finished in time.
template <class T> using TimedResult = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

namespace detail {

template <class T> asio::awaitable<std::optional<Stored<T>>> settled(asio::awaitable<T> operation) {
    if constexpr (std::is_void_v<T>) {
        co_await std::move(operation);
        co_return std::monostate{};
    } else {
        co_return co_await std::move(operation);
    }
}

template <class T> TimedResult<T> timedResult(std::optional<Stored<T>> value) {
    if constexpr (std::is_void_v<T>)
        return value.has_value();
    else
        return value;
}

} // namespace detail

// Runs `operation` for at most `duration` on `clock`. Whichever ends first, the other is cancelled and
// awaited, so nothing of the operation runs after this returns.
// - The operation ends first: its value, or its error rethrown.
// - The time runs out first: the operation is cancelled; nothing unless it still produced a value,
//   which is never thrown away (also when both end at the same instant). For an operation without a
//   value: false.
// - The caller is cancelled: the operation is cancelled too; its value if it still produced one,
//   otherwise asio::error::operation_aborted.
template <class T>
asio::awaitable<TimedResult<T>> withTimeout(Clock& clock, Duration duration, asio::awaitable<T> operation) {
    namespace ex = asio::experimental;
    const auto executor = co_await asio::this_coro::executor;
    // Named, not temporaries in the co_await: GCC 12 destroys such temporaries twice.
    auto race = ex::make_parallel_group(
        asio::co_spawn(executor, detail::settled<T>(std::move(operation)), ex::deferred),
        asio::co_spawn(executor, clock.sleep(duration), ex::deferred));
    auto waitForOne = race.async_wait(ex::wait_for_one(), ex::deferred);
    auto [order, operationError, value, sleepError] = co_await std::move(waitForOne)(asio::use_awaitable);
    (void)sleepError; // sleeps never fail
    const bool operationFirst = order[0] == 0;
    if (operationFirst && operationError) std::rethrow_exception(operationError);
    // A value is kept even when it came after the time-out; an operation without one counts as
    // finished only when it ended first.
    if (value && (operationFirst || !std::is_void_v<T>)) co_return detail::timedResult<T>(std::move(value));
    if (isCancelled(co_await asio::this_coro::cancellation_state))
        throw std::system_error(asio::error::operation_aborted, "cancelled while waiting with a time-out");
    co_return detail::timedResult<T>(std::nullopt);
}

} // namespace kadro
