#pragma once
// Test-only: an io_context driven from the test's thread until an awaited coroutine ends.
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Testing/RunToEnd.h"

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
        if (!waitUntil(condition, limit, [this] { io_.run_for(std::chrono::milliseconds(2)); }))
            throw std::runtime_error("the test loop timed out");
    }

    template <class T> T await(asio::awaitable<T> operation) {
        auto result = asio::co_spawn(io_, std::move(operation), asio::use_future);
        runUntil([&result] { return isReady(result); });
        return result.get();
    }

private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> guard_;
};

} // namespace kadro::testing
