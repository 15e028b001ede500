/*
 * Runs tile builds one at a time on a strand, with a mutex-guarded state that the queue object and
 * its posted runs share. Adding appends an operation and posts a run, and each run takes whatever
 * is at the front of the deque. Destruction raises the stop flag and waits for the running count
 * to reach zero, so a run that starts later returns at once.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/TileBuildQueue.h"

#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <asio/post.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace norvi::editor {

struct PoolTileBuildQueue::State {
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::shared_ptr<TileBuildOperation>> queued;
    std::size_t running = 0;
    bool stopping = false;
};

PoolTileBuildQueue::PoolTileBuildQueue(kadro::Executor pool)
    : state_(std::make_shared<State>()),
      strand_(asio::make_strand(pool ? std::move(pool) : kadro::WorkerPool::shared())) {}

PoolTileBuildQueue::~PoolTileBuildQueue() {
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    for (auto& operation : state_->queued) operation->cancel();
    state_->queued.clear();
    state_->idle.wait(lock, [this] { return state_->running == 0; });
}

// One run is posted per operation: the strand runs them one at a time, oldest first.
void PoolTileBuildQueue::add(std::shared_ptr<TileBuildOperation> operation) {
    {
        std::lock_guard lock(state_->mutex);
        state_->queued.push_back(std::move(operation));
    }
    // The handler holds the state and not the queue, so a run reached after the queue is gone
    // still has a valid mutex to lock.
    asio::post(strand_, [state = state_] { runNext(state); });
}

std::size_t PoolTileBuildQueue::operationCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->queued.size() + state_->running;
}

void PoolTileBuildQueue::runNext(const std::shared_ptr<State>& state) {
    std::shared_ptr<TileBuildOperation> operation;
    {
        std::lock_guard lock(state->mutex);
        if (state->stopping || state->queued.empty()) return;
        operation = std::move(state->queued.front());
        state->queued.pop_front();
        ++state->running;
    }
    operation->run();
    // Dropped before the count falls, so this run no longer holds the operation when the
    // destructor stops waiting.
    operation.reset();
    std::lock_guard lock(state->mutex);
    --state->running;
    state->idle.notify_all();
}

} // namespace norvi::editor
