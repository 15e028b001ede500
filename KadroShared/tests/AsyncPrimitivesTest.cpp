/*
 * Checks the building blocks for passing results between threads and coroutines: a one-time value,
 * a stream with one consumer, and running blocking work on a pool. Each test drives the consumer
 * on a local io_context while the producer side acts from the test or from another thread. The
 * recurring questions are who is told when one side ends early, and on which thread a waiter
 * continues. Cancellation shows differently in each: a one-time wait throws operation_aborted, a
 * stream read returns nullopt, and pool work is asked to stop and still delivers its result.
 */
#include "KadroShared/Core/Async/AsyncQueue.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Testing/RunToEnd.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/use_future.hpp>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace kadro;
using namespace std::chrono_literals;

namespace {

using kadro::testing::runToEnd;

// Spawns `body` with a cancellation signal the test emits on.
void spawnCancellable(asio::io_context& io, asio::cancellation_signal& signal, asio::awaitable<void> body) {
    asio::co_spawn(io, std::move(body), asio::bind_cancellation_slot(signal.slot(), asio::detached));
}

} // namespace

// Copies of a OneShot share one state: the producer thread and the waiter each hold their own, and
// a resume through one reaches the other.
TEST(OneShot, ResumedFromAnotherThreadWakesTheWaiterOnItsOwnThread) {
    asio::io_context io;
    OneShot<std::string> shot;
    std::thread producer([shot]() mutable {
        // Gives the waiter time to park, so the resume has to cross threads and not find its value
        // already set.
        std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(shot.resume("ready"));
        // The first resume wins; a second one is refused and leaves the value as it was.
        EXPECT_FALSE(shot.resume("again"));
    });
    const auto waiterThread = std::this_thread::get_id();
    auto value =
        runToEnd(io, [](OneShot<std::string> s, std::thread::id expected) -> asio::awaitable<std::string> {
            auto v = co_await s.wait();
            // The waiter continues on the thread that runs its context, not on the one that called
            // resume.
            EXPECT_EQ(std::this_thread::get_id(), expected);
            co_return v;
        }(shot, waiterThread));
    producer.join();
    EXPECT_EQ(value, "ready");
}

TEST(OneShot, ValueOrErrorSetBeforeTheWaitIsDeliveredWithoutSuspending) {
    asio::io_context io;
    OneShot<int> ok;
    ok.resume(7);
    EXPECT_EQ(runToEnd(io, ok.wait()), 7);

    asio::io_context io2;
    OneShot<int> failed;
    failed.fail(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_THROW(runToEnd(io2, failed.wait()), std::runtime_error);
    // The value was already taken by the first wait, and asking again is reported as a logic
    // error, not as a wait that never ends.
    EXPECT_THROW(runToEnd(io2, ok.wait()), std::logic_error) << "a continuation has a single waiter";
}

// Unlike a cancelled clock sleep, a cancelled wait throws, because it has no value to return.
TEST(OneShot, CancellingTheWaiterEndsTheWaitWithAnAbort) {
    asio::io_context io;
    asio::cancellation_signal signal;
    OneShot<int> shot;
    std::error_code seen;
    spawnCancellable(io, signal, [](OneShot<int> s, std::error_code& out) -> asio::awaitable<void> {
        try {
            co_await s.wait();
        } catch (const std::system_error& e) {
            out = e.code();
        }
    }(shot, seen));
    io.poll();
    signal.emit(asio::cancellation_type::terminal);
    io.run();
    EXPECT_EQ(seen, asio::error::operation_aborted);
    // The shot was not used up by the cancelled wait, so the first resume is still accepted
    // although nobody receives the value.
    EXPECT_TRUE(shot.resume(1)) << "the producer side is unaffected";
}

TEST(OneShot, DroppedPromiseFailsItsWaiterWithABrokenPromise) {
    asio::io_context io;
    auto [promise, future] = OneShot<int>::make();
    std::optional<std::future_errc> seen;
    asio::co_spawn(
        io,
        [](OneShot<int>::Future f, std::optional<std::future_errc>& out) -> asio::awaitable<void> {
            try {
                co_await f.wait();
            } catch (const std::future_error& e) {
                // future_error carries a generic error code; its number converts back to the
                // enumerator that the test compares.
                out = static_cast<std::future_errc>(e.code().value());
            }
        }(std::move(future), seen),
        asio::detached);
    io.poll();
    // The optional lets the test end the copy's life at a chosen point. The block below moves the
    // original into a local that dies at once, which leaves this copy as the last promise.
    auto copy = std::make_optional(promise);
    { auto gone = std::move(promise); }
    io.poll();
    EXPECT_FALSE(seen) << "a copy of the promise still lives";
    // Dropping the last copy is what breaks the promise; the waiter is woken with the error
    // instead of being left parked.
    copy.reset();
    io.run();
    EXPECT_EQ(seen, std::future_errc::broken_promise);
}

// Destroying an io_context destroys the coroutines parked on it. The promise and the queue are
// declared outside the context's block, so they outlive their waiters and can be used afterwards.
TEST(AsyncContextShutdown, ParkedWaitersAreNeitherResumedNorLeaked) {
    auto [promise, future] = OneShot<int>::make();
    AsyncQueue<int> queue;
    auto producer = queue.producer();
    auto frames = std::make_shared<int>(0); // one reference per live waiting frame
    bool resumed = false;
    {
        asio::io_context io;
        asio::co_spawn(
            io,
            [](OneShot<int>::Future f, [[maybe_unused]] std::shared_ptr<int> alive,
               bool& done) -> asio::awaitable<void> {
                co_await f.wait();
                done = true;
            }(future, frames, resumed),
            asio::detached);
        asio::co_spawn(
            io,
            [](AsyncQueue<int>& q, [[maybe_unused]] std::shared_ptr<int> alive,
               bool& done) -> asio::awaitable<void> {
                co_await q.next();
                done = true;
            }(queue, frames, resumed),
            asio::detached);
        io.poll();
        // One reference is the test's own and one sits in each of the two parked frames.
        EXPECT_EQ(frames.use_count(), 3);
    }
    EXPECT_EQ(frames.use_count(), 1) << "the parked frames went with their context";
    // The frames are gone, so these calls must find no waiter; a handle left behind would be
    // resumed into freed memory.
    promise.resume(1); // late resumptions reach nobody
    producer.push(2);
    EXPECT_FALSE(resumed);
}

// The error takes its place behind the values: 1 and 2 are delivered first, then the read throws.
TEST(AsyncQueue, DeliversInOrderThenEndsWithTheFinishError) {
    asio::io_context io;
    AsyncQueue<int> queue;
    auto producer = queue.producer();
    std::optional<QueueTermination> termination;
    producer.onTermination([&](QueueTermination why) { termination = why; });
    producer.push(1);
    // Captures a copy of the producer, so pushes may come from a thread other than the consumer's.
    std::thread late([producer] {
        std::this_thread::sleep_for(10ms);
        producer.push(2);
        producer.finish(std::make_exception_ptr(std::runtime_error("source lost")));
        // Finishing closes the stream for good, and push reports that by returning false.
        EXPECT_FALSE(producer.push(3));
    });
    std::vector<int> got;
    std::string error;
    runToEnd(io, [](AsyncQueue<int>& q, std::vector<int>& out, std::string& err) -> asio::awaitable<void> {
        try {
            while (auto v = co_await q.next())
                out.push_back(*v);
        } catch (const std::runtime_error& e) {
            err = e.what();
        }
        EXPECT_FALSE(co_await q.next()) << "the error is thrown once, then the stream stays ended";
    }(queue, got, error));
    // Joined before the checks, so the thread no longer touches the queue or the termination
    // handler's target.
    late.join();
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    EXPECT_EQ(error, "source lost");
    // Ending with an error still counts as finished; cancelled is kept for a consumer that goes
    // away.
    EXPECT_EQ(termination, QueueTermination::finished);
}

// With nobody reading, 1 is replaced by 2 and 2 by 3, so a slow consumer sees one current value
// and no backlog. finish() leaves that value to be read and refuses the 4.
TEST(AsyncQueue, ReplaceKeepsOnlyTheNewestUndeliveredValue) {
    asio::io_context io;
    AsyncQueue<int> queue;
    auto producer = queue.producer();
    producer.push(1);
    EXPECT_TRUE(producer.replace(2));
    EXPECT_TRUE(producer.replace(3));
    producer.finish();
    EXPECT_FALSE(producer.replace(4));
    std::vector<int> got;
    runToEnd(io, [](AsyncQueue<int>& q, std::vector<int>& out) -> asio::awaitable<void> {
        while (auto v = co_await q.next())
            out.push_back(*v);
    }(queue, got));
    EXPECT_EQ(got, (std::vector<int>{3}));
}

TEST(AsyncQueue, ConsumerThatIsCancelledOrDropsTheQueueTerminatesIt) {
    asio::io_context io;
    asio::cancellation_signal signal;
    auto queue = std::make_unique<AsyncQueue<int>>();
    auto producer = queue->producer();
    // A vector, not a single value, so that a second notification would show.
    std::vector<QueueTermination> terminations;
    producer.onTermination([&](QueueTermination why) { terminations.push_back(why); });
    // Starts at -1 so that the nullopt seen later must have come from next() and not from the
    // initial state.
    std::optional<int> last = -1;
    spawnCancellable(io, signal, [](AsyncQueue<int>& q, std::optional<int>& out) -> asio::awaitable<void> {
        out = co_await q.next();
    }(*queue, last));
    io.poll();
    signal.emit(asio::cancellation_type::terminal);
    io.run();
    EXPECT_EQ(last, std::nullopt);
    EXPECT_EQ(terminations, std::vector{QueueTermination::cancelled});
    EXPECT_FALSE(producer.push(5));

    AsyncQueue<int> dropped;
    auto orphan = dropped.producer();
    std::optional<QueueTermination> why;
    // Dropping the queue has to tell the producer too, without any read in progress. The queue is
    // moved into a local that dies at once, so ownership travels with the move and the emptied
    // original no longer keeps the stream open.
    orphan.onTermination([&](QueueTermination w) { why = w; });
    { AsyncQueue<int> gone(std::move(dropped)); }
    EXPECT_EQ(why, QueueTermination::cancelled);
    EXPECT_TRUE(orphan.isTerminated());
}

TEST(RunOn, ReturnsTheResultOnTheCallersThreadAndPassesErrors) {
    asio::io_context io;
    asio::thread_pool pool(2);
    const auto callerThread = std::this_thread::get_id();
    auto sum = runToEnd(io, [](asio::thread_pool& p, std::thread::id caller) -> asio::awaitable<int> {
        std::thread::id worker;
        // Capturing a frame local by reference works because the coroutine stays suspended until
        // the pool has finished the callable.
        int v = co_await runOn(p, [&worker] {
            worker = std::this_thread::get_id();
            return 40 + 2;
        });
        EXPECT_NE(worker, caller);
        // The work ran on a pool thread, but the coroutine continues on the thread that runs its
        // context.
        EXPECT_EQ(std::this_thread::get_id(), caller);
        // Covers a callable without a result, which has no value to carry back.
        co_await runOn(p, [] {});
        co_return v;
    }(pool, callerThread));
    EXPECT_EQ(sum, 42);

    asio::io_context io2;
    // An exception thrown on the pool thread is carried to the awaiting side with its type intact.
    EXPECT_THROW(runToEnd(io2, runOn(pool, []() -> int { throw std::out_of_range("bad"); })),
                 std::out_of_range);
}

// Cancellation is cooperative: the token tells the callable, which has to notice it and return.
// The caller doesn't leave early, so what the callable holds by reference stays alive for as long
// as it runs.
TEST(RunOn, CancellingTheCallerCancelsTheTokenAndWaitsForTheWork) {
    asio::io_context io;
    asio::thread_pool pool(1);
    asio::cancellation_signal signal;
    // Atomic because the pool thread sets it while the test thread polls it.
    std::atomic<bool> started{false};
    std::optional<int> loops;
    spawnCancellable(
        io, signal,
        [](asio::thread_pool& p, std::atomic<bool>& s, std::optional<int>& out) -> asio::awaitable<void> {
            out = co_await runOn(p, [&s](CancelToken token) {
                s = true;
                int n = 0;
                while (!token.isCancelled()) {
                    std::this_thread::sleep_for(1ms);
                    ++n;
                }
                return n;
            });
        }(pool, started, loops));
    // Runs the context in short slices until the callable is running; emitting sooner might cancel
    // work that had not begun.
    while (!started)
        io.run_for(1ms);
    signal.emit(asio::cancellation_type::terminal);
    io.run();
    // The number of loops depends on timing, so only its presence is checked. It also shows that
    // the caller received the result and not an abort.
    ASSERT_TRUE(loops.has_value()) << "the caller got what the work returned after it stopped";
}
