/*
 * Runs the wait on a manual clock, so time-outs of seconds need no real time and check times can
 * be compared exactly. Probe supplies the condition and notes when it was checked, while the clock
 * notes the pauses in between. The timing tests let the io_context run to its end through runWait.
 * The cancellation tests go step by step: poll until the coroutine is parked in a sleep, emit the
 * signal, then run so that it can finish.
 */
#include "KadroShared/Core/Async/ConditionWait.h"
#include "KadroShared/Core/Async/ManualClock.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

using namespace kadro;
using namespace std::chrono_literals;

namespace {

// A condition that records when it was checked and holds from the `holdsFrom`-th check on.
struct Probe {
    explicit Probe(std::shared_ptr<Clock> c, int from = 0, Duration checkTakes = {})
        : clock(std::move(c)), holdsFrom(from), takes(checkTakes) {}

    std::shared_ptr<Clock> clock;
    int holdsFrom;  // 0: never
    Duration takes; // how long each check takes on the clock
    std::vector<Duration> checkedAt;

    ConditionWait::Condition condition() {
        // The lambda holds a plain pointer to this probe, so the probe must stay in place until
        // the wait has ended.
        return [this] { return check(); };
    }

    asio::awaitable<bool> check() {
        // The time is noted before the sleep below, so a slow check is recorded at its start.
        checkedAt.push_back(clock->now());
        if (takes > Duration::zero()) co_await clock->sleep(takes);
        // The present check is already in the list, so holdsFrom = 1 succeeds on the first check
        // and 4 on the fourth.
        co_return holdsFrom > 0 && static_cast<int>(checkedAt.size()) >= holdsFrom;
    }
};

// The clock must let sleeps finish by themselves, because nothing else can advance it while run()
// is busy on this thread. get() then hands back the result or rethrows what the wait threw.
bool runWait(const ConditionWait& wait, Probe& probe) {
    asio::io_context io;
    auto result = asio::co_spawn(io, wait.until(probe.condition()), asio::use_future);
    io.run();
    return result.get();
}

} // namespace

TEST(ConditionWait, ChecksAtOnceThenEveryIntervalWithALastCheckAtTheDeadline) {
    struct Case {
        const char* name;
        Duration timeout, interval;
        int holdsFrom;
        bool expected;
        std::vector<Duration> checks, pauses;
    };
    // With 1s and steps of 400ms the checks fall at 0, 400 and 800ms. The next would come at
    // 1200ms, so the pause is cut to 200ms and the last check lands on the deadline. That check
    // still counts: the row that holds from the fourth check returns true.
    const Case cases[] = {
        {"holds at once", 1s, 250ms, 1, true, {0s}, {}},
        {"never holds, even steps",
         1s,
         250ms,
         0,
         false,
         {0ms, 250ms, 500ms, 750ms, 1000ms},
         {250ms, 250ms, 250ms, 250ms}},
        {"last pause cut to the deadline",
         1s,
         400ms,
         0,
         false,
         {0ms, 400ms, 800ms, 1000ms},
         {400ms, 400ms, 200ms}},
        {"holds in the last interval",
         1s,
         400ms,
         4,
         true,
         {0ms, 400ms, 800ms, 1000ms},
         {400ms, 400ms, 200ms}},
        {"zero time-out checks once", 0s, 100ms, 0, false, {0s}, {}},
        {"no time-out checks until it holds",
         ConditionWait::forever,
         250ms,
         6,
         true,
         {0ms, 250ms, 500ms, 750ms, 1000ms, 1250ms},
         {250ms, 250ms, 250ms, 250ms, 250ms}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 42s shows that the time-out is measured from the start of the wait; a
        // deadline taken as clock time 1s would already have passed.
        auto clock = std::make_shared<ManualClock>(ManualClock::Sleeps::advanceAtOnce, 42s);
        Probe probe{clock, c.holdsFrom};
        EXPECT_EQ(runWait(ConditionWait{c.timeout, c.interval, clock}, probe), c.expected);
        std::vector<Duration> checks;
        for (auto at : probe.checkedAt)
            checks.push_back(at - 42s);
        EXPECT_EQ(checks, c.checks);
        EXPECT_EQ(clock->sleeps(), c.pauses);
    }
}

TEST(ConditionWait, TimeTheConditionTakesCountsAgainstTheTimeOut) {
    auto clock = std::make_shared<ManualClock>();
    // The only check starts at 0s and ends at 2s, past the 1s limit, so no further check follows,
    // not even the one normally made at the deadline.
    Probe probe{clock, 0, 2s};
    EXPECT_FALSE(runWait(ConditionWait{1s, 250ms, clock}, probe));
    EXPECT_EQ(probe.checkedAt.size(), 1u);
}

TEST(ConditionWait, CancellationDuringAPauseEndsTheWaitWithoutAnotherCheck) {
    auto clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    Probe probe{clock};
    asio::io_context io;
    asio::cancellation_signal signal;
    std::optional<bool> result;
    asio::co_spawn(io, ConditionWait{10s, 1s, clock}.until(probe.condition()),
                   asio::bind_cancellation_slot(signal.slot(), [&](std::exception_ptr error, bool held) {
                       // Cancellation is reported as an ordinary false, so a caller needs no
                       // handler for it.
                       EXPECT_FALSE(error);
                       result = held;
                   }));
    // Runs what is ready and returns while the coroutine sleeps. The assertion below confirms that
    // the signal will hit a pause and not a wait that has yet to start.
    io.poll();
    ASSERT_EQ(clock->parkedSleeps(), 1u);
    signal.emit(asio::cancellation_type::terminal);
    io.run();
    EXPECT_EQ(result, false);
    EXPECT_EQ(probe.checkedAt.size(), 1u);
    EXPECT_EQ(clock->now(), 0s) << "the pause was cut short, not slept through";
}

TEST(ConditionWait, AlreadyCancelledCallerGetsFalseWithoutACheck) {
    auto clock = std::make_shared<ManualClock>();
    // This probe would hold on its first check, so a result of false can only mean that the
    // condition was not asked.
    Probe probe{clock, 1};
    asio::io_context io;
    asio::cancellation_signal signal;
    std::optional<bool> result;
    // The lambda gets its inputs as parameters, not captures: the closure is a temporary that is
    // gone by the time the coroutine runs, while parameters are kept in the coroutine frame.
    asio::co_spawn(
        io,
        [](ConditionWait wait, Probe& p, std::optional<bool>& out) -> asio::awaitable<void> {
            // By default a cancelled asio coroutine throws at its next co_await. Turning that off
            // lets it outlive the cancelled sleep and call until() with the cancelled state still
            // set.
            co_await asio::this_coro::throw_if_cancelled(false);
            co_await wait.clock->sleep(1h); // cancelled here
            out = co_await wait.until(p.condition());
        }(ConditionWait{1s, 100ms, std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance)}, probe,
                                                                   result),
        asio::bind_cancellation_slot(signal.slot(), asio::detached));
    // Brings the coroutine into its one-hour sleep before the signal is emitted, so the
    // cancellation comes before until() is called.
    io.poll();
    signal.emit(asio::cancellation_type::terminal);
    io.run();
    EXPECT_EQ(result, false);
    EXPECT_TRUE(probe.checkedAt.empty());
}
