#include "KadroShared/Core/Async/WorkerPool.h"

#include <asio/thread_pool.hpp>

#include <algorithm>
#include <thread>

namespace kadro {
namespace {

asio::thread_pool& pool() {
    // Never destroyed: a program ends it with finish(), and work queued then must not hold it up.
    static auto* pool = new asio::thread_pool(std::max(2u, std::thread::hardware_concurrency()));
    return *pool;
}

} // namespace

Executor WorkerPool::shared() {
    return pool().get_executor();
}

void WorkerPool::finish() {
    pool().stop();
    pool().join();
}

} // namespace kadro
