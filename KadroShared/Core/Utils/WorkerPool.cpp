#include "KadroShared/Core/Utils/WorkerPool.h"

#include <asio/thread_pool.hpp>

#include <algorithm>
#include <thread>

#include <sched.h>

namespace kadro {
namespace {

asio::thread_pool& pool() {
    // Never destroyed: work still queued at exit must not hold up the process on a join.
    static auto* made = new asio::thread_pool(std::max(2u, WorkerPool::cores()));
    return *made;
}

} // namespace

unsigned WorkerPool::cores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return unsigned(CPU_COUNT(&allowed));
    return std::max(1u, std::thread::hardware_concurrency());
}

asio::any_io_executor WorkerPool::shared() {
    return pool().get_executor();
}

void WorkerPool::shutDown() {
    pool().stop();
    pool().join();
}

} // namespace kadro
