#pragma once
// Runs a blocking watch of the user interface off the caller's executor: cooperatively, on a strand of
// its own in the worker pool, with its answer and cancellation passed back and forth.
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <asio/awaitable.hpp>
#include <asio/strand.hpp>

namespace kadro {

template <class T> asio::awaitable<T> onWorkerStrand(asio::awaitable<T> body) {
    auto onPool = isolated(Executor(asio::make_strand(WorkerPool::shared())), cooperative(std::move(body)));
    co_return co_await std::move(onPool);
}

} // namespace kadro
