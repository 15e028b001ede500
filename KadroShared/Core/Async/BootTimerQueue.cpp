#include "KadroShared/Core/Async/BootTimerQueue.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Resumer.h"
#include "KadroShared/Core/Async/SuspendWith.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <asio/buffer.hpp>
#include <asio/error.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/post.hpp>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <sys/timerfd.h>
#include <system_error>
#include <unistd.h>
#include <utility>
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

std::exception_ptr queueClosedError() {
    return std::make_exception_ptr(
        std::system_error(asio::error::operation_aborted, "boot timer queue closed"));
}

int makeBootTimer() {
    const int descriptor = ::timerfd_create(CLOCK_BOOTTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (descriptor < 0) throw lastError("timerfd_create");
    return descriptor;
}

} // namespace

// What the queue's pending read holds on to, so that the read may end after the queue has gone.
struct BootTimerQueue::State : std::enable_shared_from_this<State> {
    using Key = std::pair<Duration, std::uint64_t>;
    using Sleepers = std::map<Key, Resumer<void>>;

    explicit State(Executor executor);

    // From any thread.
    Key keyFor(Duration deadline);
    void add(const Key& key, const Resumer<void>& resumer);
    void cancel(const Key& key);
    void close();

    // On the strand.
    void readTimer();
    void timerRead(const std::error_code& error);
    void stopReadingIfIdle();

    // Under the lock.
    void armForEarliest();

    static void failAll(Sleepers sleepers, const std::exception_ptr& error);

    Strand strand;
    const int descriptor;
    asio::posix::stream_descriptor timer; // touched only on the strand, like the two below
    std::uint64_t expirations = 0;
    bool reading = false;

    mutable std::mutex mutex;
    Sleepers sleepers;
    std::uint64_t nextId = 0;
    bool closed = false;
};

BootTimerQueue::State::State(Executor executor)
    : strand(asio::make_strand(std::move(executor))), descriptor(makeBootTimer()), timer(strand) {
    std::error_code error;
    timer.assign(descriptor, error);
    if (!error) return;
    ::close(descriptor);
    throw std::system_error(error, "boot timer descriptor");
}

BootTimerQueue::State::Key BootTimerQueue::State::keyFor(Duration deadline) {
    std::lock_guard lock(mutex);
    return {deadline, nextId++};
}

void BootTimerQueue::State::add(const Key& key, const Resumer<void>& resumer) {
    bool first = false;
    {
        std::lock_guard lock(mutex);
        if (closed) std::rethrow_exception(queueClosedError());
        first = sleepers.empty();
        const bool earliest = first || key < sleepers.begin()->first;
        sleepers.emplace(key, resumer);
        if (earliest) armForEarliest();
    }
    if (first) asio::post(strand, [self = shared_from_this()] { self->readTimer(); });
}

void BootTimerQueue::State::cancel(const Key& key) {
    bool idle = false;
    {
        std::lock_guard lock(mutex);
        idle = sleepers.erase(key) == 1 && sleepers.empty();
    }
    if (idle) asio::post(strand, [self = shared_from_this()] { self->stopReadingIfIdle(); });
}

void BootTimerQueue::State::close() {
    Sleepers left;
    {
        std::lock_guard lock(mutex);
        closed = true;
        left = std::exchange(sleepers, {});
    }
    failAll(std::move(left), queueClosedError());
    asio::post(strand, [self = shared_from_this()] {
        std::error_code ignored;
        self->timer.close(ignored);
    });
}

// Reads while sleeps are queued: the read ends when the timer fires (the count of expirations), or
// with operation_aborted when the queue empties or closes.
void BootTimerQueue::State::readTimer() {
    if (reading) return;
    {
        std::lock_guard lock(mutex);
        if (closed || sleepers.empty()) return;
    }
    reading = true;
    timer.async_read_some(
        asio::buffer(&expirations, sizeof expirations),
        [self = shared_from_this()](const std::error_code& error, std::size_t) { self->timerRead(error); });
}

void BootTimerQueue::State::timerRead(const std::error_code& error) {
    reading = false;
    std::vector<Resumer<void>> due;
    std::exception_ptr failure;
    Sleepers failed;
    {
        std::lock_guard lock(mutex);
        if (closed) return;
        if (error && error != asio::error::operation_aborted) {
            // The descriptor cannot be read: fail the sleepers rather than leave them waiting forever.
            failure = std::make_exception_ptr(std::system_error(error, "boot timer read"));
            failed = std::exchange(sleepers, {});
        } else {
            const auto now = ContinuousClock::reading();
            while (!sleepers.empty() && sleepers.begin()->first.first <= now) {
                due.push_back(std::move(sleepers.begin()->second));
                sleepers.erase(sleepers.begin());
            }
            armForEarliest();
        }
    }
    for (const auto& resumer : due)
        resumer.value();
    failAll(std::move(failed), failure);
    readTimer();
}

void BootTimerQueue::State::stopReadingIfIdle() {
    {
        std::lock_guard lock(mutex);
        if (!sleepers.empty()) return;
    }
    std::error_code ignored;
    if (reading) timer.cancel(ignored);
}

// A deadline already passed fires at once; an empty queue disarms the timer.
void BootTimerQueue::State::armForEarliest() {
    itimerspec expiry{};
    if (!sleepers.empty()) {
        expiry.it_value = toTimespec(sleepers.begin()->first.first);
        // A zero value would disarm: the earliest representable time fires at once as well.
        if (expiry.it_value.tv_sec == 0 && expiry.it_value.tv_nsec == 0) expiry.it_value.tv_nsec = 1;
    }
    if (::timerfd_settime(descriptor, TFD_TIMER_ABSTIME, &expiry, nullptr) == 0) return;
    // The timer cannot be armed: fail the sleepers rather than leave them waiting forever.
    failAll(std::exchange(sleepers, {}), std::make_exception_ptr(lastError("timerfd_settime")));
}

void BootTimerQueue::State::failAll(Sleepers sleepers, const std::exception_ptr& error) {
    for (auto& [key, resumer] : sleepers)
        resumer.fail(error);
}

BootTimerQueue& BootTimerQueue::shared() {
    // Never destroyed: its read may still be pending on the pool at exit.
    static auto* queue = new BootTimerQueue(WorkerPool::shared());
    return *queue;
}

BootTimerQueue::BootTimerQueue(Executor executor) : state_(std::make_shared<State>(std::move(executor))) {}

BootTimerQueue::~BootTimerQueue() {
    state_->close();
}

asio::awaitable<void> BootTimerQueue::sleepUntil(Duration deadline) {
    const auto key = state_->keyFor(deadline);
    // Weak: the coroutine may first await the sleep after the queue has gone.
    const std::weak_ptr<State> weak = state_;
    auto park = [weak, key](Resumer<void> resumer) {
        const auto state = weak.lock();
        if (!state) std::rethrow_exception(queueClosedError());
        state->add(key, resumer);
    };
    auto onCancel = [weak, key](const Resumer<void>& resumer) {
        if (const auto state = weak.lock()) state->cancel(key);
        resumer.value();
    };
    return suspendWith<void>(std::move(park), std::move(onCancel));
}

std::size_t BootTimerQueue::size() const {
    std::lock_guard lock(state_->mutex);
    return state_->sleepers.size();
}

} // namespace kadro
