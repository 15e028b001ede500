#pragma once
// Runs one coroutine of the library to its end on a private context, for tests and benchmarks.
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

namespace morvane::testing {

template <class T> T awaitResult(asio::awaitable<T> body) {
    asio::io_context io;
    auto result = asio::co_spawn(io, std::move(body), asio::use_future);
    io.run();
    return result.get();
}

} // namespace morvane::testing
