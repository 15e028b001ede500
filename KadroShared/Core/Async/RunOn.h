#pragma once
#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/SuspendWith.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <type_traits>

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

} // namespace detail

// Runs blocking or CPU-heavy `fn` on `pool` (a thread pool's executor) and resumes the caller on its
// own executor with the result or the error. `fn` may take a CancelToken: it is cancelled when the
// awaiting coroutine is, and the caller still waits for `fn` to return, so `fn` may use what the
// caller lends it.
template <class Fn, class R = detail::RunOnResult<Fn>> asio::awaitable<R> runOn(Executor pool, Fn fn) {
    auto source = std::make_shared<CancelSource>();
    auto park = [pool, source, fn = std::move(fn)](Resumer<R> resumer) mutable {
        asio::post(pool, [fn = std::move(fn), source, resumer]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    detail::invokeWithToken(fn, source->token());
                    resumer.value();
                } else {
                    resumer.value(detail::invokeWithToken(fn, source->token()));
                }
            } catch (...) {
                resumer.fail(std::current_exception());
            }
        });
    };
    auto onCancel = [source](const Resumer<R>&) { source->cancel(); };
    return suspendWith<R>(std::move(park), std::move(onCancel));
}

template <class Fn> auto runOn(asio::thread_pool& pool, Fn fn) {
    return runOn(Executor(pool.get_executor()), std::move(fn));
}

} // namespace kadro
