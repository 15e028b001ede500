#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace norvi::editor {

// One queued tile build; cancelling it stops it from delivering.
class TileBuildOperation {
public:
    explicit TileBuildOperation(std::function<void(const TileBuildOperation&)> body)
        : body_(std::move(body)) {}
    void cancel() noexcept { cancelled_.store(true, std::memory_order_release); }
    bool isCancelled() const noexcept { return cancelled_.load(std::memory_order_acquire); }
    void run() const {
        if (!isCancelled()) body_(*this);
    }

private:
    std::function<void(const TileBuildOperation&)> body_;
    std::atomic<bool> cancelled_{false};
};

// A serial queue of tile builds.
class TileBuildQueue {
public:
    virtual ~TileBuildQueue() = default;
    virtual void add(std::shared_ptr<TileBuildOperation> operation) = 0;
    // Operations queued or running.
    virtual std::size_t operationCount() const = 0;
};

// A serial queue on its own worker thread; `background` lowers the thread's scheduling priority.
class ThreadTileBuildQueue final : public TileBuildQueue {
public:
    enum class Priority { userInitiated, background };
    explicit ThreadTileBuildQueue(Priority priority);
    ~ThreadTileBuildQueue() override;
    void add(std::shared_ptr<TileBuildOperation> operation) override;
    std::size_t operationCount() const override;

private:
    void loop(Priority priority);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<TileBuildOperation>> queued_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace norvi::editor
