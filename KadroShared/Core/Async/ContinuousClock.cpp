#include "KadroShared/Core/Async/ContinuousClock.h"

#include "KadroShared/Core/Async/CancelToken.h"

#include <asio/experimental/as_tuple.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <sys/timerfd.h>
#include <time.h>

namespace kadro {

namespace {

constexpr auto untilDone = asio::experimental::as_tuple(asio::use_awaitable);

timespec toTimespec(Duration duration) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

} // namespace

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
    if (duration <= Duration::zero() || isCancelled(co_await asio::this_coro::cancellation_state)) co_return;
    const auto executor = co_await asio::this_coro::executor;
    const int fd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        // Out of descriptors: a monotonic timer is the next best thing.
        asio::steady_timer timer(executor, duration);
        co_await timer.async_wait(untilDone);
        co_return;
    }
    asio::posix::stream_descriptor timer(executor, fd);
    const itimerspec expiry{{0, 0}, toTimespec(duration)};
    ::timerfd_settime(fd, 0, &expiry, nullptr);
    co_await timer.async_wait(asio::posix::stream_descriptor::wait_read, untilDone);
}

} // namespace kadro
