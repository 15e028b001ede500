#pragma once
#include "KadroShared/Core/Async/Isolated.h"

#include <asio/co_spawn.hpp>
#include <asio/this_coro.hpp>

namespace kadro {

// Runs `body` on the caller's executor to its end even when the caller is cancelled meanwhile: the
// caller's cancellation does not reach it, and the caller resumes with its value or error once it has
// ended (its own cancellation state then tells it to stop). For a short sequence that must not stop
// half-way, such as a cut and the paste that follows it.
template <class T> asio::awaitable<T> uninterrupted(asio::awaitable<T> body) {
    const auto executor = co_await asio::this_coro::executor;
    auto park = [executor, body = std::move(body)](Resumer<T> resumer) mutable {
        auto done = [resumer](std::exception_ptr error, std::optional<detail::Stored<T>> value) {
            resumer(error, std::move(value));
        };
        asio::co_spawn(executor, detail::runIsolated<T>(std::move(body), false, nullptr), std::move(done));
    };
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto answer = suspendWith<T>(std::move(park), [](const Resumer<T>&) {});
    if constexpr (std::is_void_v<T>)
        co_await std::move(answer);
    else
        co_return co_await std::move(answer);
}

} // namespace kadro
