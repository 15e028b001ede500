#pragma once
// Test-only: an io_context driven from the test's thread until an awaited coroutine ends.
#include "KadroShared/Core/Async/Executor.h"

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>

namespace kadro::testing {

class TestLoop {
public:
    TestLoop() : guard_(asio::make_work_guard(io_)) {}

    Executor executor() { return io_.get_executor(); }
    asio::io_context& context() { return io_; }

    // Runs the loop until `condition` holds; throws after `limit` of real time.
    void runUntil(const std::function<bool()>& condition,
                  std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the test loop timed out");
            io_.run_for(std::chrono::milliseconds(2));
        }
    }

    template <class T> T await(asio::awaitable<T> operation) {
        auto result = asio::co_spawn(io_, std::move(operation), asio::use_future);
        runUntil([&result] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return result.get();
    }

private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
};

} // namespace kadro::testing
