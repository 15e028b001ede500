// The loop's items are all run, by the caller when no helper gets to run, and the first failure is
// rethrown once every claimed item has ended.
#include "KadroShared/Core/Utils/ParallelFor.h"

#include <gtest/gtest.h>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kadro {

// The counters are atomic because items may run on different threads. A count of exactly 1 rules
// out both a skipped item and one that was claimed twice.
TEST(ParallelFor, EveryItemRunsOnceBesideTheCaller) {
    asio::thread_pool pool(2);
    std::vector<std::atomic<int>> runs(64);
    parallelFor(pool.get_executor(), 2, runs.size(), [&](std::size_t i) { ++runs[i]; });
    for (const auto& count : runs) EXPECT_EQ(count, 1);
}

TEST(ParallelFor, TheCallerRunsEveryItemWhenThePoolIsBusy) {
    asio::thread_pool pool(1);
    std::promise<void> release;
    // Keeps the pool's one thread waiting until the loop has returned. If the loop waited for a
    // helper to start, this test would hang.
    asio::post(pool, [gate = release.get_future().share()] { gate.wait(); });
    // A plain vector is enough here because the items are expected to run on the calling thread
    // alone.
    std::vector<std::thread::id> ranOn;
    parallelFor(pool.get_executor(), 1, 2, [&](std::size_t) { ranOn.push_back(std::this_thread::get_id()); });
    release.set_value();
    ASSERT_EQ(ranOn.size(), 2u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    EXPECT_EQ(ranOn[1], std::this_thread::get_id());
    pool.join();
}

TEST(ParallelFor, TheFirstFailureIsRethrownAfterEveryItemEnded) {
    asio::thread_pool pool(2);
    std::atomic<int> ended{0};
    EXPECT_THROW(parallelFor(pool.get_executor(), 2, 8,
                             [&](std::size_t i) {
                                 // Counted before the throw, so item 3 is included and the total
                                 // must reach 8 despite the failure.
                                 ++ended;
                                 if (i == 3) throw std::runtime_error("item 3");
                             }),
                 std::runtime_error);
    EXPECT_EQ(ended, 8);
}

} // namespace kadro
