#pragma once
#include "KadroShared/Core/Async/Executor.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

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

// A serial queue on a strand of a thread pool (the shared worker pool unless another is given). Going
// away cancels what is still queued and waits for the build that runs.
class PoolTileBuildQueue final : public TileBuildQueue {
public:
    explicit PoolTileBuildQueue(kadro::Executor pool = {});
    ~PoolTileBuildQueue() override;
    void add(std::shared_ptr<TileBuildOperation> operation) override;
    std::size_t operationCount() const override;

private:
    struct State;
    static void runNext(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_; // shared with the posted runs
    kadro::Strand strand_;
};

} // namespace norvi::editor
