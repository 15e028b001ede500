/*
 * Checks that a TaskGroup's join ends only after its children have ended, whether they finish, are
 * cancelled by the group or are cancelled through the joiner. The children park on a ManualClock
 * or a queue, so nothing ends by the passing of real time. The first test runs them on a thread
 * pool and joins from a separate io_context; the others keep children and joiner on one context
 * driven by the test thread.
 */
#include "KadroShared/Core/Async/AsyncQueue.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace kadro;
using namespace std::chrono_literals;

namespace {

// What the children of a group use; the test destroys it right after the join.
struct Resource {
    // Atomic because the children increment it from different pool threads while the test reads
    // it.
    std::atomic<int> cleanups{0};
    ManualClock clock{ManualClock::Sleeps::waitForAdvance};
    AsyncQueue<int> queue;
};

asio::awaitable<void> sleeper(Resource& r) {
    // The first test does not advance the clock, so only a cancellation ends this sleep. It
    // returns instead of throwing, which lets the count below be reached.
    co_await r.clock.sleep(1h);
    r.cleanups++;
}

asio::awaitable<void> reader(Resource& r) {
    for (;;) {
        // Nothing is ever pushed: the empty result that ends the loop comes from the cancellation.
        auto value = co_await r.queue.next();
        if (!value) break;
    }
    r.cleanups++;
}

// Cleans up slowly after its cancellation: blocking work the test releases.
asio::awaitable<void> slowCleanup(Resource& r, std::shared_future<void> release) {
    co_await r.clock.sleep(1h);
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto waitForRelease = [release] { release.wait(); };
    co_await runOn(WorkerPool::shared(), std::move(waitForRelease));
    r.cleanups++;
}

// Starts a join on `io` and tells whether it ended without blocking. On false the joining
// coroutine stays parked there, and a later run of `io` finishes it.
bool joinOn(asio::io_context& io, TaskGroup& group) {
    // Shared with the coroutine, which may set the flag long after this function has returned.
    auto joined = std::make_shared<bool>(false);
    asio::co_spawn(
        io,
        [](TaskGroup& g, std::shared_ptr<bool> done) -> asio::awaitable<void> {
            co_await g.join();
            *done = true;
        }(group, joined),
        asio::detached);
    // A context that ran out of work earlier is stopped, and poll would then do nothing.
    io.restart();
    io.poll();
    return *joined;
}

} // namespace

TEST(TaskGroup, CancelledGroupJoinsOnlyAfterEveryParkedChildHasEnded) {
    asio::thread_pool pool(3);
    auto resource = std::make_unique<Resource>();
    std::promise<void> release;
    TaskGroup group(pool.get_executor());
    group.spawn(sleeper(*resource), "sleeper");
    group.spawn(reader(*resource), "reader");
    group.spawn(slowCleanup(*resource, release.get_future().share()), "slow cleanup");
    // Two clock sleeps belong to the sleeper and the slow cleanup; the reader waits on the queue
    // and is not counted.
    while (resource->clock.parkedSleeps() < 2)
        std::this_thread::yield();

    group.cancelAll();
    while (group.size() > 1)
        std::this_thread::yield();
    asio::io_context io;
    EXPECT_FALSE(joinOn(io, group)) << "one child is still cleaning up";
    EXPECT_EQ(resource->cleanups, 2);

    release.set_value();
    io.run();
    EXPECT_EQ(resource->cleanups, 3);
    EXPECT_EQ(group.size(), 0u);
    resource.reset(); // nothing of the children runs after this (the sanitizer run would see it)
}

TEST(TaskGroup, JoinWaitsForChildrenThatEndOnTheirOwnAndLateChildrenStartCancelled) {
    asio::io_context io;
    ManualClock clock(ManualClock::Sleeps::waitForAdvance);
    TaskGroup group(io.get_executor());
    EXPECT_TRUE(joinOn(io, group)) << "an empty group joins at once";

    int finished = 0;
    auto nap = [](ManualClock& c, int& done) -> asio::awaitable<void> {
        co_await c.sleep(5s);
        if (!isCancelled(co_await asio::this_coro::cancellation_state)) done++;
    };
    group.spawn(nap(clock, finished), "nap");
    group.spawn(nap(clock, finished), "nap");
    // This poll also starts both naps, so their sleeps are parked before the clock advances.
    EXPECT_FALSE(joinOn(io, group));
    clock.advance(5s);
    io.restart();
    io.run();
    EXPECT_EQ(finished, 2) << "the join ended after both children, none cancelled";

    group.cancelAll();
    io.restart();
    auto late = group.spawn(nap(clock, finished), "late");
    EXPECT_TRUE(late.isCancelled());
    io.run();
    EXPECT_EQ(finished, 2);
    // Still 5s, not 10s: the late child's sleep ended by cancellation, not by time.
    EXPECT_EQ(clock.now(), 5s);
}

TEST(TaskGroup, CancellingTheJoinerCancelsTheChildrenAndStillWaitsForThem) {
    asio::io_context io;
    ManualClock clock(ManualClock::Sleeps::waitForAdvance);
    TaskGroup group(io.get_executor());
    std::vector<std::string> steps;
    group.spawn(
        [](ManualClock& c, std::vector<std::string>& log) -> asio::awaitable<void> {
            co_await c.sleep(1h);
            log.push_back("child ended");
        }(clock, steps),
        "child");
    asio::cancellation_signal signal;
    asio::co_spawn(
        io,
        [](TaskGroup& g, std::vector<std::string>& log) -> asio::awaitable<void> {
            // Awaits begun after the cancellation would otherwise throw operation_aborted, and
            // "joined" would not be logged.
            co_await asio::this_coro::throw_if_cancelled(false);
            co_await g.join();
            log.push_back("joined");
        }(group, steps),
        asio::bind_cancellation_slot(signal.slot(), asio::detached));
    // Parks both the child and the joiner, so the signal meets a join already under way.
    io.poll();
    signal.emit(asio::cancellation_type::terminal);
    io.run();
    EXPECT_EQ(steps, (std::vector<std::string>{"child ended", "joined"}));
    EXPECT_EQ(clock.now(), 0s);
}
