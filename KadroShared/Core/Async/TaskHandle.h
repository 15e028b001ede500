#pragma once
#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/Executor.h"

#include <asio/awaitable.hpp>
#include <asio/cancellation_signal.hpp>
#include <atomic>
#include <memory>
#include <string>

namespace kadro {

// A task started with `spawn`: it can be cancelled and observed, never awaited.
class TaskHandle {
public:
    TaskHandle() = default;

    // Asks the task to stop (from any thread): its token is cancelled and the Asio operation it is
    // awaiting is aborted.
    void cancel() const;
    bool isCancelled() const noexcept;
    bool isFinished() const noexcept;
    CancelToken token() const;

private:
    struct State {
        explicit State(Strand s) : strand(std::move(s)) {}
        Strand strand;
        asio::cancellation_signal signal;
        CancelSource source;
        std::atomic<bool> finished{false};
    };
    explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    friend TaskHandle spawn(const Executor& executor, asio::awaitable<void> body, std::string what);

    std::shared_ptr<State> state_;
};

// Starts `body` as a task on a strand of `executor` and returns at once. The task's cancellation is
// cooperative: cancelling aborts the operation in flight, and awaiting further coroutines does not
// throw, so the body checks `isCancelled(co_await asio::this_coro::cancellation_state)` and ends as it
// sees fit. An error escaping the body is logged under `what`; an abort after cancelling is not.
TaskHandle spawn(const Executor& executor, asio::awaitable<void> body, std::string what);

} // namespace kadro
