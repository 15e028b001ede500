/*
 * Exercises the ways a coroutine or function is moved to another executor, shielded from
 * cancellation or spawned as a named task, and the rules of the main thread. The caller usually
 * runs on an io_context driven by the test thread, while isolated bodies run on a strand over a
 * pool or over a second context. Cancellation enters through a signal bound at co_spawn or through
 * the task's handle, and the checks look at what the body and the caller each saw. The
 * MainExecutor tests install a local context as the main one, with the test's own thread as the
 * main thread.
 */
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Async/Uninterrupted.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/error.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

using namespace kadro;
using namespace std::chrono_literals;

namespace {

// What `caller` answers, run on an io_context of its own and given a strand over a pool of `threads`.
template <class Caller> auto answerOf(std::size_t threads, Caller caller) {
    // Declared first and so destroyed last: the strand and the caller's context go before the pool
    // that carries the strand.
    asio::thread_pool pool(threads);
    Strand strand = asio::make_strand(Executor(pool.get_executor()));
    asio::io_context io;
    auto answer = asio::co_spawn(io, caller(strand), asio::use_future);
    // Returns once the caller has finished, so get() below does not block; an exception that
    // escaped the caller is rethrown there.
    io.run();
    return answer.get();
}

} // namespace

TEST(Isolated, BodyStaysOnTheStrandAcrossAwaitsAndCallerResumesOnItsOwn) {
    const int checks = answerOf(4, [](Strand s) -> asio::awaitable<int> {
        const auto caller = std::this_thread::get_id();
        int onStrand = co_await isolated(s, [](Strand s) -> asio::awaitable<int> {
            // A bool counted as 0 or 1: one check before the loop and one after each of three
            // timers make 4 if the body never leaves the strand.
            int count = s.running_in_this_thread();
            for (int i = 0; i < 3; ++i) {
                // Built on the coroutine's own executor, so that its completion comes back through
                // the strand.
                asio::steady_timer timer(co_await asio::this_coro::executor, 1ms);
                co_await timer.async_wait(asio::use_awaitable);
                count += s.running_in_this_thread();
            }
            co_return count;
        }(s));
        EXPECT_EQ(std::this_thread::get_id(), caller);
        co_return onStrand;
    });
    EXPECT_EQ(checks, 4);
}

TEST(Isolated, PlainFunctionRunsOnTheExecutorAndItsErrorComesBack) {
    const bool onStrand = answerOf(2, [](Strand s) -> asio::awaitable<bool> {
        auto check = [s] { return s.running_in_this_thread(); };
        const bool ran = co_await isolated(s, std::move(check));
        auto failing = []() -> int { throw std::out_of_range("no such request"); };
        // The exception is thrown on the strand but has to surface at this co_await; if it did
        // not, the answer would be false.
        try {
            co_await isolated(s, std::move(failing));
        } catch (const std::out_of_range&) {
            co_return ran;
        }
        co_return false;
    });
    EXPECT_TRUE(onStrand);
}

// The caller's context goes as soon as its coroutine has its answer; the executor's side of the call
// must not touch that context afterwards.
TEST(Isolated, CallersContextMayGoAsSoonAsTheAnswerCame) {
    asio::thread_pool pool(2);
    Strand strand = asio::make_strand(Executor(pool.get_executor()));
    // Repeated because the overlap between the end of the context and the strand's last steps
    // depends on timing.
    for (int round = 0; round < 300; ++round) {
        auto io = std::make_unique<asio::io_context>();
        auto answer = asio::co_spawn(
            *io,
            [](Strand s) -> asio::awaitable<int> { co_return co_await isolated(s, [] { return 7; }); }(strand),
            asio::use_future);
        // Single steps instead of run(), so the loop stops at the first moment the answer is there
        // and the context is destroyed while the pool may still be finishing its side.
        while (answer.wait_for(0s) != std::future_status::ready)
            io->run_one();
        io.reset();
        ASSERT_EQ(answer.get(), 7);
    }
    // Waits for what the pool still has to do for the last round, whose context no longer exists.
    pool.join();
}

TEST(Isolated, CallersCancellationReachesTheBodyEvenWhenItCameFirst) {
    asio::io_context background;
    Strand strand = asio::make_strand(Executor(background.get_executor()));
    asio::io_context io;
    asio::cancellation_signal signal;
    std::vector<bool> sawCancel;
    // Cancelled while the body sleeps, then called again after the cancellation.
    asio::co_spawn(
        io,
        [](Strand s, std::vector<bool>& seen) -> asio::awaitable<void> {
            // The second call is awaited after the cancellation; with throwing left on, that
            // co_await would fail before the body could start.
            co_await asio::this_coro::throw_if_cancelled(false);
            auto body = []() -> asio::awaitable<bool> {
                // An hour of real time, so the body can answer within the test only if the
                // cancellation reaches this sleep.
                co_await ContinuousClock::shared()->sleep(1h);
                co_return isCancelled(co_await asio::this_coro::cancellation_state);
            };
            seen.push_back(co_await isolated(s, body()));
            seen.push_back(co_await isolated(s, body()));
        }(strand, sawCancel),
        asio::bind_cancellation_slot(signal.slot(), asio::detached));
    std::thread worker([&] {
        // Keeps run_for from returning before the first body has been posted to the strand.
        auto guard = asio::make_work_guard(background);
        background.run_for(2s);
    });
    io.run_for(20ms);
    // Emitted between two runs of `io`, on the thread that runs it, so the signal does not race
    // with the caller's handlers.
    signal.emit(asio::cancellation_type::terminal);
    io.run_for(1s);
    // Releases the worker at once instead of letting it sit out its two seconds.
    background.stop();
    worker.join();
    EXPECT_EQ(sawCancel, (std::vector<bool>{true, true}));
}

// Cancelled while an uninterrupted body sleeps: the body's sleeps go on to its end, the caller resumes
// with its value only then and learns of the cancellation afterwards.
TEST(Uninterrupted, TheBodyRunsToItsEndAndTheCallerSeesItsCancellationAfterwards) {
    asio::io_context io;
    asio::cancellation_signal signal;
    std::vector<std::string> seen;
    asio::co_spawn(
        io,
        [](std::vector<std::string>& seen) -> asio::awaitable<void> {
            co_await asio::this_coro::throw_if_cancelled(false);
            auto body = [](std::vector<std::string>& seen) -> asio::awaitable<int> {
                for (int i = 0; i < 3; ++i) {
                    asio::steady_timer timer(co_await asio::this_coro::executor, 20ms);
                    // A cancellation that got through to this timer would make the await throw
                    // operation_aborted, and "value 7" would be missing.
                    co_await timer.async_wait(asio::use_awaitable);
                    seen.push_back("slept");
                }
                co_return 7;
            };
            const int value = co_await uninterrupted(body(seen));
            seen.push_back("value " + std::to_string(value));
            if (isCancelled(co_await asio::this_coro::cancellation_state)) seen.push_back("cancelled");
        }(seen),
        asio::bind_cancellation_slot(signal.slot(), asio::detached));
    // Stops halfway through the first 20ms timer, so the signal arrives while the body sleeps.
    io.run_for(10ms);
    signal.emit(asio::cancellation_type::terminal);
    io.run_for(1s);
    EXPECT_EQ(seen, (std::vector<std::string>{"slept", "slept", "slept", "value 7", "cancelled"}));
}

TEST(Spawn, CancelAbortsTheSleepAndTheTaskEndsItsOwnWay) {
    asio::io_context io;
    ManualClock clock(ManualClock::Sleeps::waitForAdvance);
    bool cleanedUp = false;
    auto task = spawn(
        io.get_executor(),
        [](ManualClock& c, bool& cleaned) -> asio::awaitable<void> {
            co_await c.sleep(10s);
            if (isCancelled(co_await asio::this_coro::cancellation_state)) {
                co_await c.sleep(1s); // awaiting after the cancel does not throw
                cleaned = true;
            }
        }(clock, cleanedUp),
        "sleeper");
    io.poll();
    EXPECT_EQ(clock.parkedSleeps(), 1u);
    task.cancel();
    EXPECT_TRUE(task.token().isCancelled());
    io.run();
    EXPECT_TRUE(cleanedUp);
    EXPECT_TRUE(task.isFinished());
    // Time stood still, so both the 10s and the 1s sleep ended through the cancellation.
    EXPECT_EQ(clock.now(), 0s);
}

TEST(Spawn, AnEscapingErrorIsLoggedUnderTheTasksName) {
    std::ostringstream out;
    // The default logger belongs to the whole process. It is put back before the checks, since the
    // replacement writes into a stream local to this test.
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("test", std::make_shared<spdlog::sinks::ostream_sink_st>(out)));
    asio::io_context io;
    spawn(
        io.get_executor(),
        []() -> asio::awaitable<void> {
            throw std::runtime_error("disk full");
            // Never reached, but it makes the lambda a coroutine: the throw then happens inside
            // the task and not while spawn's arguments are evaluated.
            co_return;
        }(),
        "export markers");
    io.run();
    spdlog::set_default_logger(previous);
    EXPECT_NE(out.str().find("export markers"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("disk full"), std::string::npos) << out.str();
}

// Only an operation_aborted error is an abort; no error at all is none.
TEST(TaskFailureLog, OnlyAnAbortedOperationIsAnAbort) {
    // "timed out" has the same exception type as "aborted", so the error code has to decide, not
    // the type.
    const struct {
        const char* what;
        std::exception_ptr error;
        bool abort;
    } cases[] = {
        {"aborted", std::make_exception_ptr(std::system_error(asio::error::operation_aborted)), true},
        {"timed out", std::make_exception_ptr(std::system_error(asio::error::timed_out)), false},
        {"a plain error", std::make_exception_ptr(std::runtime_error("stopped")), false},
        {"no error", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isAbortFailure(c.error), c.abort) << c.what;
}

TEST(MainExecutor, KnowsItsThread) {
    asio::io_context io;
    // Makes the calling thread the main one; the context does not have to run for isCurrent() to
    // hold.
    MainExecutor::install(io.get_executor());
    EXPECT_TRUE(MainExecutor::isCurrent());
    EXPECT_NO_THROW(MainExecutor::require("settings"));
    std::thread other([] {
        EXPECT_FALSE(MainExecutor::isCurrent());
        EXPECT_THROW(MainExecutor::require("settings"), std::logic_error);
    });
    other.join();
    EXPECT_TRUE(MainExecutor::get() == Executor(io.get_executor()));
}

namespace {
// Records the thread its destructor ran on.
struct Tracked {
    explicit Tracked(std::thread::id* into) : into(into) {}
    ~Tracked() { *into = std::this_thread::get_id(); }
    // Written to by the destructor, so the target must outlive the object, even when its release
    // is deferred.
    std::thread::id* into;
};
} // namespace

TEST(MainExecutor, MainBoundObjectsAreReleasedOnTheMainThread) {
    asio::io_context io;
    MainExecutor::install(io.get_executor());
    std::thread::id releasedOn;

    auto here = makeMainBound<Tracked>(&releasedOn);
    // The context has not run yet, so the release can only have happened inside this call.
    here.reset();
    EXPECT_EQ(releasedOn, std::this_thread::get_id()) << "released at once on the main thread";

    // A default id stands for no thread and here means "not released yet".
    releasedOn = {};
    auto there = makeMainBound<Tracked>(&releasedOn);
    // The pointer is moved in, so the other thread drops the last reference.
    std::thread other([moved = std::move(there)]() mutable { moved.reset(); });
    other.join();
    EXPECT_EQ(releasedOn, std::thread::id{}) << "not released on the other thread";
    // Carries out the release that the other thread's reset left to the main executor.
    io.run();
    EXPECT_EQ(releasedOn, std::this_thread::get_id());
}
