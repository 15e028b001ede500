#pragma once
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/SuspendWith.h"
#include "KadroShared/Core/Async/WithTimeout.h"

#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/experimental/deferred.hpp>
#include <asio/experimental/parallel_group.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <memory>
#include <system_error>

namespace kadro {

namespace detail {

// Ends when `token` is cancelled; cancelling the waiting coroutine ends it with operation_aborted.
inline asio::awaitable<void> untilCancelled(CancelToken token) {
    std::unique_ptr<CancelToken::Registration> registration;
    auto park = [&token, &registration](Resumer<void> resumer) {
        registration = token.onCancel([resumer] { resumer.value(); });
    };
    auto onCancel = [](const Resumer<void>& resumer) {
        resumer.fail(std::make_exception_ptr(std::system_error(asio::error::operation_aborted)));
    };
    co_await suspendWith<void>(std::move(park), std::move(onCancel));
}

} // namespace detail

// Runs `body` so that cancelling `token` (also before the call) cancels it as cancelling the awaiting
// coroutine does; the caller's own cancellation still reaches `body` too. Returns when `body` has
// ended, with its value or its error: a body that ends early on cancellation decides what that is.
template <class T> asio::awaitable<T> withCancelToken(CancelToken token, asio::awaitable<T> body) {
    if (!token.canBeCancelled()) co_return co_await std::move(body);
    namespace ex = asio::experimental;
    const auto executor = co_await asio::this_coro::executor;
    // Named, not temporaries in the co_await: GCC 12 destroys such temporaries twice.
    auto race = ex::make_parallel_group(
        asio::co_spawn(executor, detail::settled<T>(std::move(body)), ex::deferred),
        asio::co_spawn(executor, detail::untilCancelled(std::move(token)), ex::deferred));
    auto waitForOne = race.async_wait(ex::wait_for_one(), ex::deferred);
    auto [order, bodyError, value, tokenError] = co_await std::move(waitForOne)(asio::use_awaitable);
    (void)order;
    (void)tokenError;
    if (bodyError) std::rethrow_exception(bodyError);
    if (!value) throw std::system_error(asio::error::operation_aborted, "cancelled by its token");
    if constexpr (!std::is_void_v<T>) co_return std::move(*value);
}

} // namespace kadro
