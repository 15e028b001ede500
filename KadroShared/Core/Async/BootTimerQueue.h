#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Resumer.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace kadro {

// Every sleep of the process on one CLOCK_BOOTTIME timer descriptor: a queue of deadlines, the timer
// armed for the earliest, and one thread that waits on it and resumes the sleepers that are due on
// their own executors. Created on first use and kept for the life of the process.
class BootTimerQueue {
public:
    // Throws std::system_error when the timer cannot be created.
    static BootTimerQueue& shared();

    // Waits until the boot-clock reading `deadline`; ends early, without an error, when the calling
    // coroutine is cancelled.
    asio::awaitable<void> sleepUntil(Duration deadline);

    // How many sleeps are queued.
    std::size_t size() const;

private:
    using Key = std::pair<Duration, std::uint64_t>;

    BootTimerQueue();
    void run();
    void armForEarliest();
    void add(const Key& key, const Resumer<void>& resumer);
    void cancel(const Key& key);

    mutable std::mutex mutex_;
    std::map<Key, Resumer<void>> sleepers_;
    std::uint64_t nextId_ = 0;
    int descriptor_ = -1;
};

} // namespace kadro
