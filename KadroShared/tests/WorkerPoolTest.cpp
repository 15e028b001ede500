#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <asio/post.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace kadro;
using namespace std::chrono_literals;

namespace {

// Exits with 0 when shutDown waited for the work that was running and nothing posted after it ran.
[[noreturn]] void shutDownWhileWorking() {
    std::atomic<bool> running{false}, finished{false}, later{false};
    asio::post(WorkerPool::shared(), [&] {
        running = true;
        std::this_thread::sleep_for(300ms);
        finished = true;
    });
    kadro::testing::waitUntil([&] { return running.load(); }, 30s, 1ms);
    WorkerPool::shutDown();
    const bool waited = finished;
    asio::post(WorkerPool::shared(), [&] { later = true; });
    std::this_thread::sleep_for(200ms);
    std::exit(running && waited && !later ? 0 : 1);
}

// shutDown stops the process's pool for good, so it runs in a child process of its own (re-executed, as
// a forked child would inherit a pool without its threads).
TEST(WorkerPoolTest, ShutDownWaitsForTheRunningWorkAndRunsNothingAfter) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(shutDownWhileWorking(), ::testing::ExitedWithCode(0), "");
}

} // namespace
