#include "KadroShared/Core/Async/WorkerPool.h"

#include <asio/thread_pool.hpp>

#include <algorithm>
#include <thread>

namespace kadro {

Executor WorkerPool::shared() {
    // Never destroyed: work still queued at exit must not hold up the process on a join.
    static auto* pool = new asio::thread_pool(std::max(2u, std::thread::hardware_concurrency()));
    return pool->get_executor();
}

} // namespace kadro
