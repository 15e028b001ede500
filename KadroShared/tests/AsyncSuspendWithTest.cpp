/*
 * Drives coroutines that park in suspendWith and checks how they resume: with a value, with an
 * error, after a cancellation, or not at all once their context is gone. The io_context runs only
 * on the test thread, by explicit poll and run calls, so the coroutine can go on only there.
 * Completions arrive through a stored Resumer, in two tests from a second thread that is joined
 * before the context runs again. FakeCall holds on to its caller's buffer, which is why a
 * cancellation must not end the wait early.
 */
#include "KadroShared/Core/Async/SuspendWith.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace kadro;

namespace {

// A completion-based operation in the manner of a gRPC call: it owns a buffer of its caller until
// its completion arrives, and cancelling only asks it to finish early.
struct FakeCall {
    // Non-null only between the start of a read and its completion, so complete() may be called
    // only in that window.
    std::string* buffer = nullptr;
    std::optional<Resumer<std::size_t>> completion;
    bool cancelRequested = false;

    asio::awaitable<std::size_t> read(std::string& into) {
        return suspendWith<std::size_t>(
            [this, &into](Resumer<std::size_t> resumer) {
                buffer = &into;
                completion = resumer;
            },
            [this](const Resumer<std::size_t>&) { cancelRequested = true; });
    }

    // The transport's completion: writes the buffer, then hands it back.
    void complete(const std::string& data) {
        *buffer = data;
        // Cleared before the resumer is used: from then on the caller may run on its own thread
        // and destroy the string with its frame.
        buffer = nullptr;
        completion->value(data.size());
    }
};

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameProbe {
    bool* destroyed;
    ~FrameProbe() { *destroyed = true; }
};

} // namespace

TEST(SuspendWith, CompletionFromAnotherThreadResumesOnTheCallersThread) {
    asio::io_context io;
    std::optional<Resumer<int>> pending;
    std::optional<Resumer<void>> pendingVoid;
    auto result = asio::co_spawn(
        io,
        [](std::optional<Resumer<int>>& pending,
           std::optional<Resumer<void>>& pendingVoid) -> asio::awaitable<int> {
            const auto caller = std::this_thread::get_id();
            auto ignore = [](const auto&) {};
            int v = co_await suspendWith<int>([&](Resumer<int> r) { pending = r; }, ignore);
            EXPECT_EQ(std::this_thread::get_id(), caller);
            co_await suspendWith<void>([&](Resumer<void> r) { pendingVoid = r; }, ignore);
            try {
                co_await suspendWith<int>([](Resumer<int>) { throw std::runtime_error("not started"); },
                                          ignore);
            } catch (const std::runtime_error&) {
                v += 100;
            }
            co_return v;
        }(pending, pendingVoid),
        asio::use_future);
    // Runs the coroutine up to its first wait and returns without blocking. The parked coroutine
    // still counts as work, so the context can be polled again without a restart.
    io.poll();
    ASSERT_TRUE(pending);
    std::thread completer([&] {
        EXPECT_TRUE(pending->value(7));
        EXPECT_FALSE(pending->value(8)) << "only the first completion counts";
    });
    // Joined before the next poll, so the second value has been refused by the time the coroutine
    // takes up the first.
    completer.join();
    io.poll();
    ASSERT_TRUE(pendingVoid);
    pendingVoid->value();
    io.run();
    // 7 from the first wait plus 100 from the caught error, which shows that a throw inside the
    // starting function surfaces at the co_await.
    EXPECT_EQ(result.get(), 107);
}

TEST(SuspendWith, CancelledMidFlightTheWaitLastsUntilTheCompletionHasWritten) {
    asio::io_context io;
    asio::cancellation_signal signal;
    FakeCall call;
    std::optional<std::string> seen;
    asio::co_spawn(
        io,
        [](FakeCall& c, std::optional<std::string>& out) -> asio::awaitable<void> {
            std::string buffer = "empty"; // lives in this frame, lent to the call
            co_await c.read(buffer);
            out = buffer;
        }(call, seen),
        asio::bind_cancellation_slot(signal.slot(), asio::detached));
    io.poll();
    signal.emit(asio::cancellation_type::terminal);
    // Gives the coroutine the chance to resume too early; the request alone must leave it parked.
    io.poll();
    EXPECT_TRUE(call.cancelRequested);
    EXPECT_FALSE(seen) << "the caller still waits for the completion that owns its buffer";
    std::thread transport([&] { call.complete("partial"); });
    transport.join();
    io.run();
    EXPECT_EQ(seen, "partial");
}

TEST(SuspendWith, AlreadyCancelledCallerRequestsCancellationRightAfterStarting) {
    asio::io_context io;
    asio::cancellation_signal signal;
    std::vector<std::string> steps;
    asio::co_spawn(
        io,
        [](asio::cancellation_signal& s, std::vector<std::string>& log) -> asio::awaitable<void> {
            // Without this the co_await after the emit would throw operation_aborted, and
            // suspendWith would not start at all.
            co_await asio::this_coro::throw_if_cancelled(false);
            s.emit(asio::cancellation_type::terminal);
            auto value = co_await suspendWith<int>(
                [&log](Resumer<int>) { log.push_back("started"); },
                [&log](const Resumer<int>& r) {
                    log.push_back("cancel");
                    // Completing from within the cancel function ends the wait, so no outside
                    // completion is needed and io.run() can return.
                    r.value(-1);
                });
            log.push_back(std::to_string(value));
        }(signal, steps),
        asio::bind_cancellation_slot(signal.slot(), asio::detached));
    io.run();
    EXPECT_EQ(steps, (std::vector<std::string>{"started", "cancel", "-1"}));
}

TEST(SuspendWith, AWaitParkedWhenItsContextShutsDownIsDroppedNotResumed) {
    // Outlives the context below, so that a completion can still arrive after the coroutine is
    // gone.
    std::optional<Resumer<int>> pending;
    bool resumed = false;
    bool frameDestroyed = false;
    {
        asio::io_context io;
        asio::co_spawn(
            io,
            [](std::optional<Resumer<int>>& parked, bool& resumed, bool& destroyed) -> asio::awaitable<void> {
                FrameProbe probe{&destroyed};
                co_await suspendWith<int>([&](Resumer<int> r) { parked = r; }, [](const auto&) {});
                resumed = true;
            }(pending, resumed, frameDestroyed),
            asio::detached);
        io.poll();
        ASSERT_TRUE(pending);
    }
    EXPECT_TRUE(frameDestroyed) << "the parked frame went with its context";
    EXPECT_FALSE(pending->value(1)) << "a late completion resumes nothing";
    EXPECT_FALSE(resumed);
}
