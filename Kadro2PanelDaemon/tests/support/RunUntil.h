#pragma once
// Test-only: drives an io_context until a condition holds, for coroutines whose work goes on after
// they return (tasks they spawn) or that the test steers from outside.
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

#include <chrono>
#include <future>
#include <stdexcept>

namespace kadro::testing {

// Whether `done()` held before `limit` passed.
template <class Done>
bool runUntil(asio::io_context& io, Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        io.restart();
        io.run_for(std::chrono::milliseconds(5));
    }
    return done();
}

template <class T> bool isReady(const std::future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Starts `body` on `io`; the future is ready once it ended.
template <class T> std::future<T> start(asio::io_context& io, asio::awaitable<T> body) {
    return asio::co_spawn(io, std::move(body), asio::use_future);
}

// Runs `body` on `io` to its end and gives its result.
template <class T> T runToEnd(asio::io_context& io, asio::awaitable<T> body) {
    auto future = start(io, std::move(body));
    if (!runUntil(
            io, [&] { return isReady(future); }, std::chrono::seconds(60)))
        throw std::runtime_error("the coroutine did not end");
    return future.get();
}

} // namespace kadro::testing
