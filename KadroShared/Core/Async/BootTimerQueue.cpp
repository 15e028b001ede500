#include "KadroShared/Core/Async/BootTimerQueue.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/SuspendWith.h"

#include <cerrno>
#include <sys/timerfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kadro {

namespace {

timespec toTimespec(Duration duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

std::system_error lastError(const char* what) {
    return std::system_error(errno, std::generic_category(), what);
}

} // namespace

BootTimerQueue& BootTimerQueue::shared() {
    // Never destroyed: its thread waits on the timer for the life of the process.
    static auto* queue = new BootTimerQueue();
    return *queue;
}

BootTimerQueue::BootTimerQueue() : descriptor_(::timerfd_create(CLOCK_BOOTTIME, TFD_CLOEXEC)) {
    if (descriptor_ < 0) throw lastError("timerfd_create");
    try {
        std::thread([this] { run(); }).detach();
    } catch (...) {
        ::close(descriptor_);
        throw;
    }
}

asio::awaitable<void> BootTimerQueue::sleepUntil(Duration deadline) {
    Key key;
    {
        std::lock_guard lock(mutex_);
        key = {deadline, nextId_++};
    }
    auto park = [this, key](Resumer<void> resumer) { add(key, resumer); };
    auto onCancel = [this, key](const Resumer<void>& resumer) {
        cancel(key);
        resumer.value();
    };
    return suspendWith<void>(std::move(park), std::move(onCancel));
}

std::size_t BootTimerQueue::size() const {
    std::lock_guard lock(mutex_);
    return sleepers_.size();
}

void BootTimerQueue::add(const Key& key, const Resumer<void>& resumer) {
    std::lock_guard lock(mutex_);
    const bool earliest = sleepers_.empty() || key < sleepers_.begin()->first;
    sleepers_.emplace(key, resumer);
    if (earliest) armForEarliest();
}

void BootTimerQueue::cancel(const Key& key) {
    std::lock_guard lock(mutex_);
    sleepers_.erase(key);
}

// Under the lock. A deadline already passed fires at once; an empty queue disarms the timer.
void BootTimerQueue::armForEarliest() {
    itimerspec expiry{};
    if (!sleepers_.empty()) {
        expiry.it_value = toTimespec(sleepers_.begin()->first.first);
        // A zero value would disarm: the earliest representable time fires at once as well.
        if (expiry.it_value.tv_sec == 0 && expiry.it_value.tv_nsec == 0) expiry.it_value.tv_nsec = 1;
    }
    if (::timerfd_settime(descriptor_, TFD_TIMER_ABSTIME, &expiry, nullptr) == 0) return;
    // The timer cannot be armed: fail the sleepers rather than leave them waiting forever.
    const auto error = std::make_exception_ptr(lastError("timerfd_settime"));
    for (auto& [key, resumer] : sleepers_)
        resumer.fail(error);
    sleepers_.clear();
}

void BootTimerQueue::run() {
    for (;;) {
        std::uint64_t expirations = 0;
        if (::read(descriptor_, &expirations, sizeof expirations) < 0 && errno != EINTR && errno != EAGAIN)
            continue;
        std::vector<Resumer<void>> due;
        {
            std::lock_guard lock(mutex_);
            const auto now = ContinuousClock::reading();
            while (!sleepers_.empty() && sleepers_.begin()->first.first <= now) {
                due.push_back(std::move(sleepers_.begin()->second));
                sleepers_.erase(sleepers_.begin());
            }
            armForEarliest();
        }
        for (const auto& resumer : due)
            resumer.value();
    }
}

} // namespace kadro
