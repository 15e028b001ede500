#pragma once
#include "KadroShared/Core/Async/Clock.h"

#include <asio/steady_timer.hpp>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace kadro {

// A clock for tests whose time moves only when told. Its sleeps either advance time by their own
// length at once (`advanceAtOnce`: a wait runs through without real pauses) or park until a test
// calls `advance` past their end (`waitForAdvance`: time-outs fire exactly when the test says).
class ManualClock final : public Clock {
public:
    enum class Sleeps { advanceAtOnce, waitForAdvance };

    explicit ManualClock(Sleeps mode = Sleeps::advanceAtOnce, Duration start = Duration::zero())
        : mode_(mode), now_(start) {}

    Duration now() const override;
    asio::awaitable<void> sleep(Duration duration) override;

    // Moves time forward and wakes the parked sleeps that are due.
    void advance(Duration by);

    // Every sleep requested so far, in order (cancelled ones included).
    std::vector<Duration> sleeps() const;

    // How many sleeps are parked, waiting for `advance`.
    std::size_t parkedSleeps() const;
    // How many parked sleeps `advance` has woken that have not resumed yet.
    std::size_t dueSleeps() const;

private:
    struct Sleeper {
        Duration deadline;
        std::shared_ptr<asio::steady_timer> timer;
    };

    asio::awaitable<void> park(Duration deadline);
    static void wake(const Sleeper& sleeper);

    const Sleeps mode_;
    mutable std::mutex mutex_;
    Duration now_;
    std::vector<Duration> sleeps_;
    std::list<Sleeper> parked_;
};

} // namespace kadro
