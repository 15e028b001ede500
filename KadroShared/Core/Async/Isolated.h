#pragma once
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/Stored.h"
#include "KadroShared/Core/Async/SuspendWith.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace kadro {

namespace detail {

template <class T>
asio::awaitable<std::optional<Stored<T>>>
runIsolated(asio::awaitable<T> body, bool throwIfCancelled,
            std::shared_ptr<asio::cancellation_signal> cancelAtStart) {
    co_await asio::this_coro::throw_if_cancelled(throwIfCancelled);
    if (cancelAtStart) cancelAtStart->emit(asio::cancellation_type::terminal);
    if constexpr (std::is_void_v<T>) {
        co_await std::move(body);
        co_return std::monostate{};
    } else {
        co_return co_await std::move(body);
    }
}

} // namespace detail

// Runs the coroutine `body` on `executor` (an actor's strand, the main executor) and resumes the caller
// on its own executor with the result. Unlike hopping onto a strand with `dispatch`, every resumption
// of `body` stays on `executor`, so the actor's state is only ever touched there; it is re-read after
// each `co_await`, as other calls may run in between. The caller's cancellation, including one that
// already happened, reaches `body`. `executor` must be serial (a strand or a one-thread context).
// Once the caller has its answer, nothing on `executor`'s side touches the caller's context, which
// may then go.
template <class T> asio::awaitable<T> isolated(Executor executor, asio::awaitable<T> body) {
    const bool alreadyCancelled = isCancelled(co_await asio::this_coro::cancellation_state);
    const bool throwIfCancelled = co_await asio::this_coro::throw_if_cancelled();
    auto signal = std::make_shared<asio::cancellation_signal>();
    auto park = [executor, signal, alreadyCancelled, throwIfCancelled,
                 body = std::move(body)](Resumer<T> resumer) mutable {
        // Completes on `executor`; the resumer hands the answer over to the caller's executor.
        auto done = [resumer](std::exception_ptr error, std::optional<detail::Stored<T>> value) {
            resumer(error, std::move(value));
        };
        asio::co_spawn(
            executor,
            detail::runIsolated<T>(std::move(body), throwIfCancelled, alreadyCancelled ? signal : nullptr),
            asio::bind_cancellation_slot(signal->slot(), std::move(done)));
    };
    // The body ends its own way; the caller waits for it.
    auto onCancel = [executor, signal](const Resumer<T>&) {
        asio::post(executor, [signal] { signal->emit(asio::cancellation_type::terminal); });
    };
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto answer = suspendWith<T>(std::move(park), std::move(onCancel));
    if constexpr (std::is_void_v<T>)
        co_await std::move(answer);
    else
        co_return co_await std::move(answer);
}

// The same for a plain function: `f` runs on `executor`, and its result or error comes back to the
// caller on its own executor.
template <class F>
    requires std::is_invocable_v<F&>
asio::awaitable<std::invoke_result_t<F&>> isolated(Executor executor, F f) {
    using R = std::invoke_result_t<F&>;
    auto call = [](F f) -> asio::awaitable<R> {
        if constexpr (std::is_void_v<R>)
            f();
        else
            co_return f();
    };
    return isolated(std::move(executor), call(std::move(f)));
}

} // namespace kadro
