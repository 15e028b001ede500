/*
 * Tracks running children by id in a state shared by the group, the children's frames and pending
 * joins, so it can outlive the group object. The removal that empties the map resumes the joiners.
 * Cancelling and resuming happen with the mutex released, as they can lead back into this state.
 */
#include "KadroShared/Core/Async/TaskGroup.h"

#include "KadroShared/Core/Async/SuspendWith.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kadro {

struct TaskGroup::State {
    mutable std::mutex mutex;
    std::unordered_map<std::uint64_t, TaskHandle> running;
    std::uint64_t nextId = 0;
    bool cancelled = false;
    std::vector<Resumer<void>> joiners;

    void cancelAll() {
        std::vector<TaskHandle> children;
        {
            std::lock_guard lock(mutex);
            // Set under the same lock as the copy: a child being spawned either has its handle
            // copied here or sees the flag in `spawn`.
            cancelled = true;
            for (const auto& [id, child] : running)
                children.push_back(child);
        }
        for (const auto& child : children)
            child.cancel();
    }

    void ended(std::uint64_t id) {
        std::vector<Resumer<void>> done;
        {
            std::lock_guard lock(mutex);
            running.erase(id);
            // With children 0 and 1 running, `ended(0)` leaves one entry and wakes nobody;
            // `ended(1)` takes the joiners.
            if (running.empty()) done.swap(joiners);
        }
        for (const auto& joiner : done)
            joiner.value();
    }
};

// Reports a child's end once its body is gone, however its frame ends (also when its context shuts
// down and destroys it).
struct TaskGroup::ChildEnd {
    ChildEnd(std::shared_ptr<State> s, std::uint64_t i) : state(std::move(s)), id(i) {}
    ChildEnd(ChildEnd&&) noexcept = default;
    ~ChildEnd() {
        // Moving a ChildEnd nulls its `state`, so the temporaries passed along by `spawn` report
        // nothing.
        if (state) state->ended(id);
    }
    std::shared_ptr<State> state;
    std::uint64_t id;
};

// `end` is a parameter so that the coroutine frame owns it, even if the body never starts.
asio::awaitable<void> TaskGroup::runChild(asio::awaitable<void> body, [[maybe_unused]] ChildEnd end) {
    co_await std::move(body);
}

TaskGroup::TaskGroup(Executor executor) : executor_(std::move(executor)), state_(std::make_shared<State>()) {}

TaskGroup::~TaskGroup() { state_->cancelAll(); }

TaskHandle TaskGroup::spawn(asio::awaitable<void> body, std::string what) {
    std::uint64_t id;
    {
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        // Registered before the start, since the child may end before `kadro::spawn` returns; an
        // entry added after that would never be erased and `join` would not end.
        state_->running.emplace(id, TaskHandle());
    }
    auto handle = kadro::spawn(executor_, runChild(std::move(body), ChildEnd{state_, id}), std::move(what));
    bool cancelNow = false;
    {
        std::lock_guard lock(state_->mutex);
        // The child may have ended already; then there is nothing to keep.
        if (auto it = state_->running.find(id); it != state_->running.end()) it->second = handle;
        cancelNow = state_->cancelled;
    }
    if (cancelNow) handle.cancel();
    return handle;
}

void TaskGroup::cancelAll() { state_->cancelAll(); }

asio::awaitable<void> TaskGroup::join() {
    auto state = state_;
    auto park = [state](Resumer<void> resumer) {
        {
            std::lock_guard lock(state->mutex);
            // Checked under the lock `ended` takes, so the last child cannot end unnoticed between
            // the check and the push.
            if (!state->running.empty()) {
                state->joiners.push_back(std::move(resumer));
                return;
            }
        }
        resumer.value();
    };
    auto onCancel = [state](const Resumer<void>&) { state->cancelAll(); };
    return suspendWith<void>(std::move(park), std::move(onCancel));
}

std::size_t TaskGroup::size() const {
    std::lock_guard lock(state_->mutex);
    return state_->running.size();
}

} // namespace kadro
