#pragma once
#include "KadroShared/Core/Async/Resumer.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <deque>
#include <mutex>

namespace norvi::protools {

// Lets one conversation at a time through, first come first served. Its operations run one at a time
// under its lock; a waiter whose task is cancelled leaves the queue and is told so.
class SessionGate {
public:
    // True: the caller now holds the gate. False: its wait was cancelled. A cancelled caller that finds
    // the gate free takes it.
    asio::awaitable<bool> acquire();
    // Hands the gate straight to the oldest waiter, or frees it.
    void release();
    // Resumes the waiter with this ticket with false, unless it was given the gate already.
    void cancelWaiter(std::int64_t ticket);

private:
    struct Waiter {
        std::int64_t id;
        kadro::Resumer<bool> continuation;
    };

    std::mutex mutex_;
    bool busy_ = false;
    std::deque<Waiter> waiters_; // empty whenever the gate is free
    std::int64_t nextID_ = 0;
};

} // namespace norvi::protools
