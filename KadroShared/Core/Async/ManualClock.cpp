#include "KadroShared/Core/Async/ManualClock.h"

#include "KadroShared/Core/Async/CancelToken.h"

#include <algorithm>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace kadro {

Duration ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

asio::awaitable<void> ManualClock::sleep(Duration duration) {
    Duration deadline;
    {
        std::lock_guard lock(mutex_);
        sleeps_.push_back(duration);
        deadline = now_ + duration;
    }
    if (duration <= Duration::zero() || isCancelled(co_await asio::this_coro::cancellation_state)) co_return;
    if (mode_ == Sleeps::advanceAtOnce) {
        std::lock_guard lock(mutex_);
        now_ = std::max(now_, deadline);
        co_return;
    }
    co_await park(deadline);
}

asio::awaitable<void> ManualClock::park(Duration deadline) {
    // The timer never expires by itself: `advance` moves its expiry into the past when the deadline is
    // reached (before or during the wait), and the coroutine's cancellation aborts the wait.
    auto timer = std::make_shared<asio::steady_timer>(co_await asio::this_coro::executor,
                                                      asio::steady_timer::time_point::max());
    std::list<Sleeper>::iterator entry;
    {
        std::lock_guard lock(mutex_);
        if (now_ >= deadline) co_return;
        entry = parked_.insert(parked_.end(), Sleeper{deadline, timer});
    }
    co_await timer->async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    std::lock_guard lock(mutex_);
    parked_.erase(entry);
}

void ManualClock::advance(Duration by) {
    std::lock_guard lock(mutex_);
    now_ += by;
    for (const auto& sleeper : parked_)
        if (sleeper.deadline <= now_) wake(sleeper);
}

void ManualClock::wake(const Sleeper& sleeper) {
    // A timer is touched only on its own executor (sleepers run on a serial one).
    asio::post(sleeper.timer->get_executor(),
               [timer = sleeper.timer] { timer->expires_at(asio::steady_timer::time_point::min()); });
}

std::vector<Duration> ManualClock::sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
}

std::size_t ManualClock::parkedSleeps() const {
    std::lock_guard lock(mutex_);
    return parked_.size();
}

std::size_t ManualClock::dueSleeps() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(parked_.begin(), parked_.end(), [this](const Sleeper& s) { return s.deadline <= now_; }));
}

} // namespace kadro
