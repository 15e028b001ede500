#pragma once
// The hold a job passes before each gesture in Pro Tools: while the user decides whether to stop it, no
// gesture starts (one in flight ends as it would). A stop ends the wait at once, as operation_aborted.
// Main thread.
#include "KadroShared/Core/Async/Clock.h"

#include <asio/awaitable.hpp>

#include <memory>

namespace kadro {

class JobHold {
public:
    explicit JobHold(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {}

    void set(bool held) { held_ = held; }
    bool isHeld() const { return held_; }
    // Ends once the job is not held; throws operation_aborted when the caller is cancelled.
    asio::awaitable<void> pass() const;

    static constexpr Duration pollInterval = std::chrono::milliseconds(20);

private:
    std::shared_ptr<Clock> clock_;
    bool held_ = false;
};

} // namespace kadro
