#include "KadroShared/Core/Async/BootTimerQueue.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/ManualClock.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <filesystem>
#include <gtest/gtest.h>
#include <time.h>

using namespace kadro;
using namespace std::chrono_literals;

TEST(ContinuousClock, ReadsBoottimeAndSleepsAtLeastTheDuration) {
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const auto before = ContinuousClock::reading();
    EXPECT_GE(before, std::chrono::seconds(boot.tv_sec));
    asio::io_context io;
    asio::co_spawn(io, ContinuousClock::shared()->sleep(20ms), asio::detached);
    io.run();
    EXPECT_GE(ContinuousClock::reading() - before, 20ms);
}

namespace {
int timerDescriptors() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().find("timerfd") != std::string::npos) ++count;
    }
    return count;
}
} // namespace

TEST(ContinuousClock, AThousandConcurrentSleepsShareOneTimerDescriptor) {
    asio::io_context io;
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
    io.poll();
    EXPECT_EQ(BootTimerQueue::shared().size(), 1000u);
    EXPECT_EQ(timerDescriptors(), 1);
    for (auto& signal : signals)
        signal.emit(asio::cancellation_type::terminal);
    io.run();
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
    io.poll();
    signal.emit(asio::cancellation_type::terminal);
    io.run_for(1s);
    EXPECT_TRUE(ended);
}

TEST(ManualClock, AdvanceWakesOnlyTheSleepsThatAreDue) {
    asio::io_context io;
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
    clock.advance(2s);
    io.poll();
    EXPECT_EQ(woke, (std::vector<int>{1, 2}));
    clock.advance(999ms);
    io.poll();
    EXPECT_EQ(woke.size(), 2u);
    clock.advance(1ms);
    io.run();
    EXPECT_EQ(woke, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(clock.now(), 8s);
    EXPECT_EQ(clock.sleeps(), (std::vector<Duration>{3s, 1s, 2s}));
}
