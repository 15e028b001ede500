#include "KadroShared/Core/Async/ContinuousClock.h"

#include "KadroShared/Core/Async/BootTimerQueue.h"
#include "KadroShared/Core/Async/CancelToken.h"

#include <asio/this_coro.hpp>
#include <time.h>

namespace kadro {

std::shared_ptr<ContinuousClock> ContinuousClock::shared() {
    static const auto clock = std::make_shared<ContinuousClock>();
    return clock;
}

Duration ContinuousClock::reading() noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

asio::awaitable<void> ContinuousClock::sleep(Duration duration) {
    if (duration <= Duration::zero()) co_return;
    const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
    if (cancelled) co_return;
    auto wait = BootTimerQueue::shared().sleepUntil(reading() + duration);
    co_await std::move(wait);
}

} // namespace kadro
