// The hold a job passes before its gestures: it waits while held and goes on once let go, and a stop
// ends the wait at once.
#include "KadroApp/Pipeline/JobHold.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"

#include "KadroShared/Core/Async/ContinuousClock.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/system_error.hpp>
#include <asio/use_future.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace kadro::testing {
namespace {

using namespace std::chrono_literals;

class JobHoldTest : public ::testing::Test {
protected:
    // Runs `body` as a stoppable job does: with a cancellation slot of its own.
    std::future<void> spawn(asio::awaitable<void> body) {
        return asio::co_spawn(loop.context(), std::move(body), asio::bind_cancellation_slot(stop.slot(), asio::use_future));
    }
    // A gesture behind the hold.
    asio::awaitable<void> gesture() {
        co_await hold.pass();
        passed = true;
    }
    void runFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        loop.runUntil([&] { return std::chrono::steady_clock::now() >= until; });
    }

    TestLoop loop;
    asio::cancellation_signal stop;
    JobHold hold{ContinuousClock::shared()};
    bool passed = false;
};

TEST_F(JobHoldTest, WaitsWhileHeldAndGoesOnOnceLetGo) {
    hold.set(true);
    auto running = spawn(gesture());
    runFor(150ms);
    EXPECT_FALSE(passed) << "a gesture started while the job was held";
    hold.set(false);
    loop.runUntil([&] { return passed; });
    running.get();
}

TEST_F(JobHoldTest, AStopEndsTheWaitAtOnce) {
    hold.set(true);
    auto running = spawn(gesture());
    runFor(50ms);
    stop.emit(asio::cancellation_type::terminal);
    loop.runUntil([&] { return running.wait_for(0s) == std::future_status::ready; }, 5s);
    EXPECT_THROW(running.get(), asio::system_error);
    EXPECT_FALSE(passed);
}

} // namespace
} // namespace kadro::testing
