#include "KadroShared/Core/Async/WorkerPool.h"

#include <asio/thread_pool.hpp>

#include <algorithm>
#include <thread>

namespace kadro {
namespace {

asio::thread_pool& pool() {
    // Never destroyed: work still queued at exit must not hold up the process on a join.
    static auto* made = new asio::thread_pool(std::max(2u, std::thread::hardware_concurrency()));
    return *made;
}

} // namespace

Executor WorkerPool::shared() {
    return pool().get_executor();
}

void WorkerPool::shutDown() {
    pool().stop();
    pool().join();
}

} // namespace kadro
