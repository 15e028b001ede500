#pragma once
#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/Resumer.h"

#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/thread_pool.hpp>
#include <type_traits>
#include <variant>

namespace kadro {

namespace detail {

template <class Fn> decltype(auto) invokeWithToken(Fn& fn, const CancelToken& token) {
    if constexpr (std::is_invocable_v<Fn&, CancelToken>)
        return fn(token);
    else
        return fn();
}

template <class Fn>
using RunOnResult =
    std::decay_t<decltype(invokeWithToken(std::declval<Fn&>(), std::declval<const CancelToken&>()))>;

template <class R, class Fn> asio::awaitable<R> runOnFrame(Executor pool, Fn fn) {
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
    auto source = std::make_shared<CancelSource>();
    if (isCancelled(co_await asio::this_coro::cancellation_state)) source->cancel();
    auto park = [pool, source, fn = std::move(fn)](detail::Resumer<Stored> resumer) mutable {
        asio::post(pool, [fn = std::move(fn), source, resumer]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    invokeWithToken(fn, source->token());
                    resumer.value(std::monostate{});
                } else {
                    resumer.value(invokeWithToken(fn, source->token()));
                }
            } catch (...) {
                resumer.fail(std::current_exception());
            }
        });
    };
    auto onCancel = [source](detail::Resumer<Stored>) { source->cancel(); };
    Stored value = co_await suspendWith<Stored>(std::move(park), std::move(onCancel));
    if constexpr (!std::is_void_v<R>) co_return std::move(value);
}

} // namespace detail

// Runs blocking or CPU-heavy `fn` on `pool` (a thread pool's executor) and resumes the caller on its
// own executor with the result or the error. `fn` may take a CancelToken: it is cancelled when the
// awaiting coroutine is, and the caller still waits for `fn` to return, so `fn` may use what the
// caller lends it.
template <class Fn, class R = detail::RunOnResult<Fn>> asio::awaitable<R> runOn(Executor pool, Fn fn) {
    return detail::runOnFrame<R>(std::move(pool), std::move(fn));
}

template <class Fn> auto runOn(asio::thread_pool& pool, Fn fn) {
    return runOn(Executor(pool.get_executor()), std::move(fn));
}

} // namespace kadro
