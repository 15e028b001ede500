#include "NorviEditorEngine/Views/Waveform/Metal/TileBuildQueue.h"

#include <sys/resource.h>
#include <unistd.h>

namespace norvi::editor {

ThreadTileBuildQueue::ThreadTileBuildQueue(Priority priority)
    : thread_([this, priority] { loop(priority); }) {}

ThreadTileBuildQueue::~ThreadTileBuildQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& operation : queued_)
            operation->cancel();
    }
    wake_.notify_all();
    thread_.join();
}

void ThreadTileBuildQueue::add(std::shared_ptr<TileBuildOperation> operation) {
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(operation));
    }
    wake_.notify_one();
}

std::size_t ThreadTileBuildQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    return queued_.size() + running_;
}

void ThreadTileBuildQueue::loop(Priority priority) {
    // Linux applies a nice value to the calling thread alone.
    if (priority == Priority::background) setpriority(PRIO_PROCESS, unsigned(gettid()), 10);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        auto operation = std::move(queued_.front());
        queued_.pop_front();
        ++running_;
        lock.unlock();
        operation->run();
        operation.reset();
        lock.lock();
        --running_;
    }
}

} // namespace norvi::editor
