#pragma once
// Test-only: runs a coroutine on an io_context to its end and gives back its result or its error.
#include "KadroShared/Testing/WaitUntil.h"

#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

#include <chrono>
#include <future>
#include <stdexcept>

namespace kadro::testing {

template <class T> bool isReady(const std::future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Starts `body` on `io`; the future is ready once it ended.
template <class T> std::future<T> start(asio::io_context& io, asio::awaitable<T> body) {
    return asio::co_spawn(io, std::move(body), asio::use_future);
}

// Runs `io` until `body` ended (work it left behind stays queued) and gives its result; throws when it
// did not end within `bound`.
template <class T>
T runToEnd(asio::io_context& io, asio::awaitable<T> body,
           std::chrono::milliseconds bound = std::chrono::seconds(60)) {
    auto future = start(io, std::move(body));
    if (!runUntil(
            io, [&] { return isReady(future); }, bound))
        throw std::runtime_error("the coroutine did not end");
    return future.get();
}

// The same on an io_context of its own.
template <class T> T runToEnd(asio::awaitable<T> body) {
    asio::io_context io;
    return runToEnd(io, std::move(body));
}

} // namespace kadro::testing
