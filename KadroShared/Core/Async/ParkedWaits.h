#pragma once
#include <asio/execution_context.hpp>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <utility>

namespace kadro::detail {

// A suspended coroutine's completion handler, held until it is resumed or its context shuts down.
class ParkedWait {
public:
    virtual ~ParkedWait() = default;
    // Moves the handler out without running it; the returned owner destroys it (null when it was
    // already taken). Called with the registry locked.
    virtual std::shared_ptr<void> release() = 0;
};

// The waits parked on one execution context. When the context shuts down, their handlers are destroyed
// without running (which unwinds the suspended coroutines) and later resumptions do nothing: nothing is
// resumed into a destroyed context and no parked frame outlives it.
class ParkedWaits {
public:
    static std::shared_ptr<ParkedWaits> of(asio::execution_context& context);

    // False once the context has shut down.
    bool add(ParkedWait* wait);
    // Forgets `wait` (when it goes away unresumed).
    void remove(ParkedWait* wait);

    // Removes `wait` and runs `resume` while the context cannot shut down, so a post in `resume` reaches
    // a live context. False, without running it, when `wait` is no longer parked.
    template <class Resume> bool withdraw(ParkedWait* wait, Resume&& resume) {
        std::lock_guard lock(mutex_);
        if (waits_.erase(wait) == 0) return false;
        std::forward<Resume>(resume)();
        return true;
    }

    void shutdown();

private:
    // Recursive: a handler destroyed while locked may unwind a coroutine that drops other waits.
    std::recursive_mutex mutex_;
    std::unordered_set<ParkedWait*> waits_;
    bool closed_ = false;
};

} // namespace kadro::detail
