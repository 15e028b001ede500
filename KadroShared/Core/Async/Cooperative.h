#pragma once
#include "KadroShared/Core/Async/CancelToken.h"

#include <asio/awaitable.hpp>
#include <asio/error.hpp>
#include <asio/system_error.hpp>
#include <asio/this_coro.hpp>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace kadro {

// Runs `body` in the calling coroutine with Asio's throw-on-cancel turned off, then restores the
// caller's setting. Cancellation still aborts the operations in flight, but awaiting further
// coroutines does not throw: the body checks for cancellation itself and decides how to end.
template <class T> asio::awaitable<T> cooperative(asio::awaitable<T> body) {
    const bool previous = co_await asio::this_coro::throw_if_cancelled();
    co_await asio::this_coro::throw_if_cancelled(false);
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(body);
            result.emplace(true);
        } else {
            result.emplace(co_await std::move(body));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_await asio::this_coro::throw_if_cancelled(previous);
    if (failure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>) co_return std::move(*result);
}

// Ends a cooperative body at a point where stopping is safe: throws operation_aborted when the calling
// coroutine has been asked to stop.
inline asio::awaitable<void> endIfCancelled() {
    const auto state = co_await asio::this_coro::cancellation_state;
    if (isCancelled(state)) throw asio::system_error(asio::error::operation_aborted, "stopped");
    co_return;
}

} // namespace kadro
