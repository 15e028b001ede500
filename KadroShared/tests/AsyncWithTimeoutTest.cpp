/*
 * Races an operation against a five-second limit on a ManualClock and checks that withTimeout
 * gives back a value, an error, a timeout or an abort, and only after the operation has ended. The
 * test polls until both sleeps are parked, then advances the clock or cancels the caller, and runs
 * the context to its end.
 */
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/WithTimeout.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <gtest/gtest.h>

using namespace kadro;
using namespace std::chrono_literals;

namespace {

// An operation that takes `length` on the clock, then yields 7 or fails; cancelled, it ends with an
// abort. `ended` records that it ran to its end, whichever way.
asio::awaitable<int> operation(Clock& clock, Duration length, bool fails, bool& ended) {
    co_await clock.sleep(length);
    // Set before either throw, so it holds for an abort and a failure as well as for a value.
    ended = true;
    // Read apart from the throw: GCC 12 miscompiles a throw under an if whose condition awaits.
    const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
    if (cancelled) throw std::system_error(asio::error::operation_aborted);
    if (fails) throw std::runtime_error("device gone");
    co_return 7;
}

asio::awaitable<void> describe(Clock& clock, Duration length, bool fails, bool& ended, std::string& out) {
    try {
        // An empty result means that the time ran out; the operation's own errors are thrown from
        // here.
        auto value = co_await withTimeout(clock, 5s, operation(clock, length, fails, ended));
        out = value ? std::to_string(*value) : "timed out";
    } catch (const std::system_error& e) {
        out = e.code() == asio::error::operation_aborted ? "aborted" : e.what();
    } catch (const std::exception& e) {
        out = e.what();
    }
}

} // namespace

TEST(WithTimeout, OutcomeOfTheRaceBetweenTheOperationAndTheClock) {
    struct Case {
        const char* name;
        Duration length;
        bool fails;
        bool cancelCaller;
        std::string expected;
    };
    const Case cases[] = {
        {"finishes first", 2s, false, false, "7"},
        {"fails first", 2s, true, false, "device gone"},
        {"times out first", 10s, false, false, "timed out"},
        {"both at once keeps the value", 5s, false, false, "7"},
        {"caller cancelled", 10s, false, true, "aborted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asio::io_context io;
        asio::cancellation_signal signal;
        ManualClock clock(ManualClock::Sleeps::waitForAdvance);
        bool ended = false;
        std::string outcome;
        asio::co_spawn(io, describe(clock, c.length, c.fails, ended, outcome),
                       asio::bind_cancellation_slot(signal.slot(), asio::detached));
        io.poll();
        // One sleep is the operation's, the other the five-second limit.
        EXPECT_EQ(clock.parkedSleeps(), 2u);
        // Advances to whichever end comes first: 2s for the early cases and 5s for the 10s
        // operation. At a length of 5s both sleeps fall due in the same step, and the value must
        // win.
        if (c.cancelCaller)
            signal.emit(asio::cancellation_type::terminal);
        else
            clock.advance(std::min<Duration>(c.length, 5s));
        io.run();
        EXPECT_EQ(outcome, c.expected);
        EXPECT_TRUE(ended) << "the operation ran to its end before the wait returned";
        EXPECT_EQ(clock.parkedSleeps(), 0u);
    }
}

TEST(WithTimeout, OperationWithoutAValueReportsWhetherItFinished) {
    asio::io_context io;
    ManualClock clock(ManualClock::Sleeps::waitForAdvance);
    std::vector<bool> finished;
    asio::co_spawn(
        io,
        [](Clock& c, std::vector<bool>& out) -> asio::awaitable<void> {
            out.push_back(co_await withTimeout(c, 1s, c.sleep(500ms)));
            out.push_back(co_await withTimeout(c, 1s, c.sleep(2s)));
        }(clock, finished),
        asio::detached);
    io.poll();
    clock.advance(500ms);
    // Ends the first wait at 0.5s and parks the second, whose limit is then 1.5s and whose sleep
    // would last until 2.5s. The next advance reaches 1.5s, so only the limit falls due.
    io.poll();
    clock.advance(1s);
    io.run();
    EXPECT_EQ(finished, (std::vector<bool>{true, false}));
}
