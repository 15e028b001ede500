/*
 * Runs handed-over jobs on one worker thread, started by the first tryRun. tryRun claims held_ and
 * stores the job under the mutex; serve takes it out, runs it unlocked and clears running_. The
 * Running handle waits for that before it releases held_, so a second job cannot slip in between.
 */
#include "KadroShared/Core/Utils/SecondThread.h"

#include <chrono>
#include <system_error>

namespace kadro {

namespace {

constexpr auto spin = std::chrono::microseconds(500);

} // namespace

SecondThread& SecondThread::shared() {
    static SecondThread thread;
    return thread;
}

SecondThread::~SecondThread() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::optional<SecondThread::Running> SecondThread::tryRun(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        if (held_ || stopping_) return std::nullopt;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { serve(); });
            } catch (const std::system_error&) {
                return std::nullopt;
            }
        }
        held_ = true;
        running_ = true;
        job_ = std::move(job);
    }
    changed_.notify_all();
    return Running(*this);
}

void SecondThread::serve() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return job_ || stopping_; });
        // Reached without a job only when stopping, so a job already handed over still runs before
        // the thread ends.
        if (!job_) return;
        auto job = std::exchange(job_, nullptr);
        lock.unlock();
        job();
        // Destroys the job's captures before running_ is cleared, so none of them outlives the
        // caller's wait.
        job = nullptr;
        lock.lock();
        running_.store(false, std::memory_order_release);
        changed_.notify_all();
    }
}

void SecondThread::Running::wait() const {
    const auto until = std::chrono::steady_clock::now() + spin;
    while (thread_->running_.load(std::memory_order_acquire))
        if (std::chrono::steady_clock::now() > until) {
            std::unique_lock lock(thread_->mutex_);
            thread_->changed_.wait(lock, [this] { return !thread_->running_; });
            return;
        }
}

SecondThread::Running::~Running() {
    // A moved-from handle holds no thread and must not release it.
    if (!thread_) return;
    wait();
    thread_->held_ = false;
}

} // namespace kadro
