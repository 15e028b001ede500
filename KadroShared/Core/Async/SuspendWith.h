#pragma once
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Resumer.h"

#include <asio/associated_cancellation_slot.hpp>
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <atomic>
#include <memory>

namespace kadro {

namespace detail {

template <class T, class Park, class OnCancel>
asio::awaitable<T> suspendFrame(Park park, OnCancel onCancel) {
    using Value = Stored<T>;
    const bool alreadyCancelled = isCancelled(co_await asio::this_coro::cancellation_state);
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto initiation = [alreadyCancelled, park = std::move(park),
                       onCancel = std::move(onCancel)](auto handler) mutable {
        // Locals only from here: once `park` hands the resumer over, the wait can end on another thread
        // and take this initiation object with it.
        const bool cancelledOnEntry = alreadyCancelled;
        auto slot = asio::get_associated_cancellation_slot(handler);
        auto resumer = Resumer<T>::of(std::move(handler));
        auto cancelOnce = [resumer, onCancel = std::move(onCancel),
                           requested = std::make_shared<std::atomic<bool>>(false)]() mutable {
            if (!requested->exchange(true)) onCancel(resumer);
        };
        try {
            park(resumer);
        } catch (...) {
            resumer.fail(std::current_exception());
            return;
        }
        if (cancelledOnEntry) cancelOnce();
        if (slot.is_connected())
            slot.assign([cancelOnce](asio::cancellation_type) mutable { cancelOnce(); });
    };
    std::optional<Value> value =
        co_await asio::async_initiate<const asio::use_awaitable_t<>&,
                                      void(std::exception_ptr, std::optional<Value>)>(std::move(initiation),
                                                                                       asio::use_awaitable);
    if constexpr (!std::is_void_v<T>) co_return std::move(*value);
}

} // namespace detail

// Suspends the calling coroutine on a completion-based operation until the Resumer<T> handed to
// `park(resumer)` is called (from any thread), then yields its value or rethrows its error on the
// caller's executor. `park` starts the operation; an error it throws ends the wait.
//
// When the waiting coroutine is cancelled (also when it already was on entry), `onCancel(resumer)` runs
// once, on the thread that cancels: it requests the operation's cancellation and may resume at once,
// or leave the wait running until the operation's own completion resumes it, so whatever the operation
// still writes into (buffers in the caller's frame) lives until then.
//
// A wait still parked when its context shuts down is dropped without resuming; an operation writing
// into the caller's frame must therefore complete before the context is destroyed.
//
// Name lambdas that own something before awaiting: GCC 12 destroys temporaries of a co_await
// expression twice.
template <class T, class Park, class OnCancel> asio::awaitable<T> suspendWith(Park park, OnCancel onCancel) {
    return detail::suspendFrame<T>(std::move(park), std::move(onCancel));
}

} // namespace kadro
