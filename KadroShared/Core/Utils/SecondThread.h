#pragma once
// A thread of the process's own for work split in two: it runs one job at a time beside the thread
// that hands it over. While a caller holds it, it takes no other job, and that caller does all its
// work itself. Long-lived: the memory its jobs use stays warm between them.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace kadro {

class SecondThread {
public:
    // A job handed over. Destroyed, it waits for the job to end and frees the thread for the next.
    class Running {
    public:
        explicit Running(SecondThread& thread) : thread_(&thread) {}
        Running(Running&& other) noexcept : thread_(std::exchange(other.thread_, nullptr)) {}
        Running& operator=(Running&&) = delete;
        ~Running();
        // Until the job has ended: a short spin first, as the halves of one piece of work end close
        // together and a sleeping thread can take longer than that to wake.
        void wait() const;

    private:
        SecondThread* thread_;
    };

    static SecondThread& shared();
    ~SecondThread();

    // Whether a caller holds the thread; a moment later it may be free, or taken.
    bool busy() const { return held_.load(std::memory_order_relaxed); }
    // Starts `job` there unless a caller holds the thread, or it cannot be started. `job` must not throw.
    std::optional<Running> tryRun(std::function<void()> job);

private:
    SecondThread() = default;
    void serve();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;        // handed over, not yet taken
    std::atomic<bool> running_{false}; // the job handed over has not ended
    std::atomic<bool> held_{false};    // by a caller, until its Running goes
    bool stopping_ = false;
    std::thread thread_; // started on first use
};

} // namespace kadro
