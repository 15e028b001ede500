/*
 * Checks a counting semaphore for coroutines and the helper that ties a coroutine to a cancel
 * token. A permit is an object: it is taken by awaiting acquire() and given back when it is
 * destroyed, so a coroutine holds it for as long as its frame keeps the local. OneShots act as
 * switches that keep a holder in place until the test lets it go. Polling between steps brings
 * each coroutine to its next wait, which makes the counts of free permits and waiters exact.
 */
#include "KadroShared/Core/Async/AsyncSemaphore.h"
#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/WithCancelToken.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kadro;
using namespace std::chrono_literals;

namespace {

// Holds a permit until `release` is resumed, recording the order in which permits were taken.
asio::awaitable<void> holdUntil(const AsyncSemaphore& semaphore, OneShot<int> release,
                                std::vector<int>& order, int name) {
    // Named though not used again: the local keeps the permit until the coroutine ends, and an
    // unnamed one would be given back at once.
    auto permit = co_await semaphore.acquire();
    order.push_back(name);
    co_await release.wait();
}

std::string outcomeOf(std::future<void>& done) {
    try {
        // get() blocks until the future is ready and can be called once, so callers run the
        // context first.
        done.get();
        return "done";
    } catch (const std::system_error& e) {
        return e.code() == asio::error::operation_aborted ? "aborted" : e.what();
    }
}

// Holds a permit for 1 ms, counting the holders and the most seen at once; the counters outlive the pool.
asio::awaitable<void> holdPermitBriefly(const AsyncSemaphore& semaphore, std::atomic<int>& holding,
                                        std::atomic<int>& most, std::atomic<int>& finished) {
    auto permit = co_await semaphore.acquire();
    const int now = ++holding;
    // Raises the maximum without a lock. A failed exchange reloads `seen`: with now 3 and most 1,
    // another thread may store 2 first; the loop then compares 3 with 2 and tries again. It stops
    // once the stored value is at least `now`.
    for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    asio::steady_timer pause(co_await asio::this_coro::executor, 1ms);
    co_await pause.async_wait(asio::use_awaitable);
    // Counted down while the permit is still held. After its release the next holder could already
    // be counted, and `most` might reach 4 with three permits.
    --holding;
    ++finished;
}

} // namespace

TEST(AsyncSemaphore, ManyCoroutinesOnManyThreadsNeverHoldMoreThanThePermits) {
    const AsyncSemaphore semaphore(3);
    asio::thread_pool pool(6);
    std::atomic<int> holding{0}, most{0}, finished{0};
    for (int i = 0; i < 60; ++i)
        asio::co_spawn(pool, holdPermitBriefly(semaphore, holding, most, finished), asio::detached);
    // Waits until the pool has no work left, so the counters are final when they are read.
    pool.join();
    EXPECT_EQ(finished, 60);
    // Equality checks both sides: no more than three held a permit at once, and three did hold one
    // together.
    EXPECT_EQ(most, 3);
    EXPECT_EQ(semaphore.available(), 3u);
    EXPECT_EQ(semaphore.waiting(), 0u);
}

TEST(AsyncSemaphore, WaitersAreServedInArrivalOrderAndACancelledOneTakesNothing) {
    asio::io_context io;
    const AsyncSemaphore semaphore(1);
    std::vector<int> order;
    OneShot<int> first, second, third;
    asio::cancellation_signal cancelSecond;
    asio::co_spawn(io, holdUntil(semaphore, first, order, 1), asio::detached);
    // The future reports how the second waiter ended; the slot lets the test cancel that one
    // alone.
    auto secondDone = asio::co_spawn(io, holdUntil(semaphore, second, order, 2),
                                     asio::bind_cancellation_slot(cancelSecond.slot(), asio::use_future));
    asio::co_spawn(io, holdUntil(semaphore, third, order, 3), asio::detached);
    io.poll();
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(semaphore.waiting(), 2u);

    // The waiter leaves the queue without taking a permit, and the one behind it moves up.
    cancelSecond.emit(asio::cancellation_type::terminal);
    io.poll();
    EXPECT_EQ(outcomeOf(secondDone), "aborted");
    EXPECT_EQ(semaphore.waiting(), 1u);

    first.resume(0);
    io.poll();
    EXPECT_EQ(order, (std::vector<int>{1, 3})) << "the permit passed straight to the next waiter";
    // Zero, because the released permit went to the third coroutine without becoming free in
    // between.
    EXPECT_EQ(semaphore.available(), 0u);
    third.resume(0);
    io.poll();
    EXPECT_EQ(semaphore.available(), 1u);
}

TEST(AsyncSemaphore, APermitHandedToAWaiterWhoseContextIsGoneComesBack) {
    const AsyncSemaphore semaphore(1);
    // On the heap so the test can give the permit back at an exact point, after the waiter's
    // context is gone.
    auto held = std::make_unique<AsyncSemaphore::Permit>();
    {
        asio::io_context holder;
        auto taken = asio::co_spawn(holder, semaphore.acquire(), asio::use_future);
        holder.run();
        *held = taken.get();
    }
    {
        asio::io_context gone;
        asio::co_spawn(gone, semaphore.acquire(), asio::detached);
        gone.poll();
        EXPECT_EQ(semaphore.waiting(), 1u);
    } // the waiter's context shuts down with the waiter still queued
    // The queued waiter can no longer take the permit. It has to end up free again, or the
    // semaphore would stay at zero for good.
    held.reset();
    EXPECT_EQ(semaphore.available(), 1u);
    EXPECT_EQ(semaphore.waiting(), 0u);
    // A semaphore without permits could never let anyone through, so it is refused at
    // construction.
    EXPECT_THROW(AsyncSemaphore(0), std::invalid_argument);
}

// The helper passes the cancellation on and leaves the result to the body, which here is aborted
// in its wait for a permit or runs to its end.
TEST(WithCancelToken, TheTokenCancelsTheBodyWhoseOwnEndDecidesTheOutcome) {
    struct Case {
        const char* name;
        bool cancelBefore, cancelDuring, release;
        std::string expected;
    };
    const Case cases[] = {
        {"never cancelled", false, false, true, "done"},
        {"cancelled while waiting", false, true, false, "aborted"},
        {"cancelled before the call", true, false, false, "aborted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asio::io_context io;
        const AsyncSemaphore semaphore(1);
        std::vector<int> order;
        OneShot<int> blocker, release;
        // Takes the only permit, so the body under test has to queue and is waiting when the
        // cancellation arrives.
        asio::co_spawn(io, holdUntil(semaphore, blocker, order, 1), asio::detached);
        CancelSource source;
        if (c.cancelBefore) source.cancel();
        auto done = asio::co_spawn(
            io, withCancelToken(source.token(), holdUntil(semaphore, release, order, 2)), asio::use_future);
        io.poll();
        if (c.cancelDuring) {
            // From another thread, as a caller's token is.
            std::thread([&] { source.cancel(); }).join();
        }
        if (c.release) {
            // Two steps: the first holder ends and its permit passes to the body, then the body is
            // let go and ends normally.
            blocker.resume(0);
            io.poll();
            release.resume(0);
        }
        io.poll();
        EXPECT_EQ(outcomeOf(done), c.expected);
        EXPECT_EQ(semaphore.waiting(), 0u);
        // In the released case this repeats an earlier resume and changes nothing; in the other
        // two it ends the first holder, so the permit is free in all three.
        blocker.resume(0);
        io.poll();
        EXPECT_EQ(semaphore.available(), 1u);
    }
}
