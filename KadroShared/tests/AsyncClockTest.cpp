/*
 * Exercises the boot-time clock, the timer queue beneath it and the hand-driven clock used in
 * tests. Sleeps are coroutines spawned on a local io_context; a poll brings them to their wait,
 * then the test cancels them, lets time pass or advances the clock by hand. Many sleeps share one
 * kernel timer, which the tests verify by counting the process's timer descriptors. A cancelled
 * sleep returns normally, while one whose queue is destroyed fails with operation_aborted. Runs
 * that could hang are bounded with run_for, and io.stopped() then tells whether the context ran
 * out of work or merely out of time.
 */
#include "KadroShared/Core/Async/BootTimerQueue.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/ManualClock.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <system_error>
#include <time.h>
#include <vector>

using namespace kadro;
using namespace std::chrono_literals;

TEST(ContinuousClock, ReadsBoottimeAndSleepsAtLeastTheDuration) {
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const auto before = ContinuousClock::reading();
    // tv_sec drops the fraction, so an earlier boot time of 12.9 s is compared as 12 s and the
    // later reading can't fall below it.
    EXPECT_GE(before, std::chrono::seconds(boot.tv_sec));
    asio::io_context io;
    asio::co_spawn(io, ContinuousClock::shared()->sleep(20ms), asio::detached);
    io.run();
    EXPECT_GE(ContinuousClock::reading() - before, 20ms);
}

namespace {
// Timer descriptors on the boot clock (CLOCK_BOOTTIME), which keeps counting across a suspend. Asio's
// own reactors hold monotonic ones.
int timerDescriptors() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fdinfo")) {
        std::ifstream info(entry.path());
        const std::string text((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
        // Linux lists a timer descriptor's clock id in its fdinfo entry. The newline stops the id
        // from matching a longer number that begins with the same digits.
        if (text.find("clockid: " + std::to_string(CLOCK_BOOTTIME) + "\n") != std::string::npos) ++count;
    }
    return count;
}
} // namespace

TEST(ContinuousClock, AThousandConcurrentSleepsShareOneTimerDescriptor) {
    asio::io_context io;
    // One signal per coroutine, because a cancellation slot holds a single handler.
    asio::cancellation_signal signals[1000];
    int ended = 0;
    for (auto& signal : signals)
        asio::co_spawn(
            io,
            [](int& done) -> asio::awaitable<void> {
                co_await ContinuousClock::shared()->sleep(1h);
                done++;
            }(ended),
            asio::bind_cancellation_slot(signal.slot(), asio::detached));
    // Runs every coroutine up to its sleep, so that all thousand are queued before the counts are
    // taken.
    io.poll();
    EXPECT_EQ(BootTimerQueue::shared().size(), 1000u);
    EXPECT_EQ(timerDescriptors(), 1);
    for (auto& signal : signals)
        signal.emit(asio::cancellation_type::terminal);
    io.run();
    // The increment stands after the sleep, so reaching 1000 shows that each cancelled sleep
    // returned instead of throwing.
    EXPECT_EQ(ended, 1000);
    EXPECT_EQ(BootTimerQueue::shared().size(), 0u);
}

TEST(ContinuousClock, CancelledSleepEndsAtOnceWithoutError) {
    asio::io_context io;
    asio::cancellation_signal signal;
    bool ended = false;
    asio::co_spawn(
        io,
        [](bool& done) -> asio::awaitable<void> {
            co_await ContinuousClock::shared()->sleep(1h);
            done = true;
        }(ended),
        asio::bind_cancellation_slot(signal.slot(), asio::detached));
    // The sleep has to be waiting before the signal is emitted; the test is about cutting short a
    // sleep in progress.
    io.poll();
    signal.emit(asio::cancellation_type::terminal);
    // A sleep that ignored the signal would fail the test after a second instead of blocking it
    // for an hour.
    io.run_for(1s);
    EXPECT_TRUE(ended);
}

namespace {
// Awaits `sleep`, then appends `name` to `log`, marked when the sleep fails.
asio::awaitable<void> sleepThenLog(asio::awaitable<void> sleep, std::string name,
                                   std::vector<std::string>& log) {
    try {
        co_await std::move(sleep);
    } catch (const std::system_error& e) {
        // A cancelled sleep doesn't throw, so it is logged under its bare name; the suffix marks a
        // sleep that ended with an error.
        name += e.code() == asio::error::operation_aborted ? " aborted" : " failed";
    }
    log.push_back(name);
}
} // namespace

TEST(BootTimerQueue, WakesSleepsInDeadlineOrderAPassedOneAtOnce) {
    asio::io_context io;
    // The queue waits on this context's executor, so its pending timer read counts as the
    // context's work and shows in io.stopped().
    BootTimerQueue queue(io.get_executor());
    std::vector<std::string> log;
    const auto now = ContinuousClock::reading();
    // Deadlines are absolute readings of the boot clock. They are queued as late, passed, soon and
    // must wake as passed, soon, late; the second one, already a second old, must not wait for a
    // timer.
    const std::initializer_list<std::pair<const char*, Duration>> sleeps{
        {"late", now + 60ms}, {"passed", now - 1s}, {"soon", now + 20ms}};
    for (const auto& [name, deadline] : sleeps)
        asio::co_spawn(io, sleepThenLog(queue.sleepUntil(deadline), name, log), asio::detached);
    io.run_for(10s);
    EXPECT_TRUE(io.stopped()) << "the queue still reads its timer with no sleep queued";
    EXPECT_EQ(log, (std::vector<std::string>{"passed", "soon", "late"}));
    EXPECT_GE(ContinuousClock::reading(), now + 60ms);
    EXPECT_EQ(queue.size(), 0u);
}

// Cancelling the last sleep stops the read, so the context runs out of work; a later sleep reads again.
TEST(BootTimerQueue, StopsReadingWhenIdleAndReadsAgainForTheNextSleep) {
    asio::io_context io;
    BootTimerQueue queue(io.get_executor());
    std::vector<std::string> log;
    asio::cancellation_signal signal;
    asio::co_spawn(io, sleepThenLog(queue.sleepUntil(ContinuousClock::reading() + 1h), "cancelled", log),
                   asio::bind_cancellation_slot(signal.slot(), asio::detached));
    // Gets the sleep queued and the timer being read before the cancellation.
    io.poll();
    signal.emit(asio::cancellation_type::terminal);
    io.run_for(10s);
    EXPECT_TRUE(io.stopped());
    // A context that ran out of work stays stopped, and run_for would return at once without this.
    io.restart();
    asio::co_spawn(io, sleepThenLog(queue.sleepUntil(ContinuousClock::reading() + 20ms), "next", log),
                   asio::detached);
    io.run_for(10s);
    EXPECT_TRUE(io.stopped());
    EXPECT_EQ(log, (std::vector<std::string>{"cancelled", "next"}));
}

// A queue destroyed under its sleeps fails them, closes its descriptor and leaves its context no work;
// a sleep first awaited after it has gone fails too.
TEST(BootTimerQueue, TeardownFailsTheQueuedSleepsAndClosesTheTimer) {
    // The shared queue may already hold a descriptor from an earlier test, so the checks below
    // compare with this count and not with zero.
    const int before = timerDescriptors();
    asio::io_context io;
    std::vector<std::string> log;
    auto queue = std::make_unique<BootTimerQueue>(io.get_executor());
    asio::co_spawn(io, sleepThenLog(queue->sleepUntil(ContinuousClock::reading() + 1h), "queued", log),
                   asio::detached);
    // Created while the queue lives but not started: an awaitable runs no code until it is
    // awaited, which here happens after the queue is gone.
    auto late = sleepThenLog(queue->sleepUntil(ContinuousClock::reading()), "late", log);
    io.poll();
    EXPECT_EQ(timerDescriptors(), before + 1);
    queue.reset();
    asio::co_spawn(io, std::move(late), asio::detached);
    io.run_for(10s);
    EXPECT_TRUE(io.stopped());
    // The late sleep's deadline had passed, yet it fails like the queued one: a missing queue
    // takes precedence over a due deadline.
    EXPECT_EQ(log, (std::vector<std::string>{"queued aborted", "late aborted"}));
    EXPECT_EQ(timerDescriptors(), before);
}

TEST(ManualClock, AdvanceWakesOnlyTheSleepsThatAreDue) {
    asio::io_context io;
    // Starts at 5 s, so the sleeps of 3, 1 and 2 s fall due at 8, 6 and 7 s.
    ManualClock clock(ManualClock::Sleeps::waitForAdvance, 5s);
    std::vector<int> woke;
    for (int seconds : {3, 1, 2})
        asio::co_spawn(
            io,
            [](ManualClock& c, int s, std::vector<int>& out) -> asio::awaitable<void> {
                co_await c.sleep(std::chrono::seconds(s));
                out.push_back(s);
            }(clock, seconds, woke),
            asio::detached);
    io.poll();
    EXPECT_EQ(clock.parkedSleeps(), 3u);
    // Moves the clock to 7 s, which wakes the 1 s and 2 s sleeps in the order of their deadlines,
    // not of their calls. A deadline equal to the new time counts as due.
    clock.advance(2s);
    io.poll();
    EXPECT_EQ(woke, (std::vector<int>{1, 2}));
    // At 7.999 s the last sleep must still be parked; the next millisecond reaches 8 s and wakes
    // it.
    clock.advance(999ms);
    io.poll();
    EXPECT_EQ(woke.size(), 2u);
    clock.advance(1ms);
    io.run();
    EXPECT_EQ(woke, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(clock.now(), 8s);
    // The clock records requested durations in call order, whatever order they wake in.
    EXPECT_EQ(clock.sleeps(), (std::vector<Duration>{3s, 1s, 2s}));
}
