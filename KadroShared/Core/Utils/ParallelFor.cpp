/*
 * Spreads a counted loop over pool tasks and the calling thread, all running Loop::drain. They
 * claim indices from one atomic counter and report each finished item under the mutex. The caller
 * drains too, then waits for the finished count, so it needs no helper to start.
 */
#include "KadroShared/Core/Utils/ParallelFor.h"

#include <asio/post.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace kadro {

namespace {

// Shared with the helpers, which may start after the loop has returned and then find nothing to do.
struct Loop {
    std::size_t count = 0;
    const std::function<void(std::size_t)>* body = nullptr; // valid while items remain to be claimed
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t finished = 0;
    std::exception_ptr error;

    void drain() {
        // A late helper gets an index at or past count and never touches body, which may be gone
        // by then.
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            std::exception_ptr failure;
            try {
                (*body)(i);
            } catch (...) {
                failure = std::current_exception();
            }
            std::lock_guard lock(mutex);
            // A failure does not stop the loop: the other items still run, and only the first
            // exception is kept.
            if (failure && !error) error = failure;
            if (++finished == count) ended.notify_all();
        }
    }
};

} // namespace

void parallelFor(const asio::any_io_executor& pool, std::size_t helpers, std::size_t count,
                 const std::function<void(std::size_t)>& body) {
    if (count == 0) return;
    auto loop = std::make_shared<Loop>();
    loop->count = count;
    loop->body = &body;
    // The caller takes a share, so 3 items get at most 2 helpers, even if 8 are allowed.
    for (std::size_t h = 0, n = std::min(helpers, count - 1); h < n; ++h)
        asio::post(pool, [loop] { loop->drain(); });
    loop->drain();
    std::unique_lock lock(loop->mutex);
    loop->ended.wait(lock, [&] { return loop->finished == loop->count; });
    if (loop->error) std::rethrow_exception(loop->error);
}

} // namespace kadro
