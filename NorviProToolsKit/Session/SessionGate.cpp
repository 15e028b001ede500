#include "NorviProToolsKit/Session/SessionGate.h"

#include "KadroShared/Core/Async/SuspendWith.h"

#include <atomic>
#include <memory>

namespace norvi::protools {

asio::awaitable<bool> SessionGate::acquire() {
    // The ticket a queued caller got; -1 when it took the gate at once. Set before any cancellation runs.
    auto ticket = std::make_shared<std::atomic<std::int64_t>>(-1);
    auto park = [this, ticket](kadro::Resumer<bool> resumer) {
        std::unique_lock lock(mutex_);
        if (!busy_) {
            busy_ = true;
            lock.unlock();
            resumer.value(true);
            return;
        }
        *ticket = nextID_;
        waiters_.push_back({nextID_++, std::move(resumer)});
    };
    auto onCancel = [this, ticket](const kadro::Resumer<bool>&) {
        if (const std::int64_t queued = *ticket; queued >= 0) cancelWaiter(queued);
    };
    co_return co_await kadro::suspendWith<bool>(std::move(park), std::move(onCancel));
}

void SessionGate::release() {
    std::unique_lock lock(mutex_);
    if (waiters_.empty()) {
        busy_ = false;
        return;
    }
    auto next = std::move(waiters_.front());
    waiters_.pop_front();
    lock.unlock();
    next.continuation.value(true);
}

void SessionGate::cancelWaiter(std::int64_t ticket) {
    std::unique_lock lock(mutex_);
    for (auto it = waiters_.begin(); it != waiters_.end(); ++it) {
        if (it->id != ticket) continue;
        auto cancelled = std::move(*it);
        waiters_.erase(it);
        lock.unlock();
        cancelled.continuation.value(false);
        return;
    }
}

} // namespace norvi::protools
