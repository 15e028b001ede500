#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"

#include <cstddef>
#include <memory>

namespace kadro {

// Sleeps on one CLOCK_BOOTTIME timer descriptor: a queue of deadlines, the timer armed for the earliest,
// and the descriptor awaited on an executor while sleeps are queued, which resumes the sleepers that are
// due on their own executors. The timer counts the time the computer spends suspended.
class BootTimerQueue {
public:
    // The process's queue, awaited on the worker pool. Created on first use and never destroyed; it
    // waits no more once the pool has shut down. Throws std::system_error when the timer cannot be
    // created.
    static BootTimerQueue& shared();

    // A queue awaited on `executor`, which must outlive it. Throws std::system_error when the timer
    // cannot be created.
    explicit BootTimerQueue(Executor executor);
    // Sleeps still queued fail with asio::error::operation_aborted; the descriptor closes on `executor`.
    ~BootTimerQueue();
    BootTimerQueue(const BootTimerQueue&) = delete;
    BootTimerQueue& operator=(const BootTimerQueue&) = delete;

    // Waits until the boot-clock reading `deadline`; ends early, without an error, when the calling
    // coroutine is cancelled.
    asio::awaitable<void> sleepUntil(Duration deadline);

    // How many sleeps are queued.
    std::size_t size() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace kadro
