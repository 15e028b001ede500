/*
 * Runs each task on its own strand, with state shared by its handles and completion handler.
 * Cancelling marks the source on the calling thread, then emits the signal on the strand, because
 * a cancellation_signal is not thread-safe.
 */
#include "KadroShared/Core/Async/TaskHandle.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <system_error>

namespace kadro {

namespace {

asio::awaitable<void> runTask(asio::awaitable<void> body) {
    // By default an Asio coroutine throws when it awaits after being cancelled; this lets the body
    // still await its clean-up.
    co_await asio::this_coro::throw_if_cancelled(false);
    co_await std::move(body);
}

} // namespace

void TaskHandle::cancel() const {
    if (!state_ || !state_->source.cancel()) return;
    asio::post(state_->strand, [state = state_] {
        // Tested on the strand, as the task can end between the post and this call.
        if (!state->finished) state->signal.emit(asio::cancellation_type::terminal);
    });
}

bool TaskHandle::isCancelled() const noexcept {
    return state_ && state_->source.isCancelled();
}

bool TaskHandle::isFinished() const noexcept {
    return state_ && state_->finished;
}

CancelToken TaskHandle::token() const {
    return state_ ? state_->source.token() : CancelToken();
}

TaskHandle spawn(const Executor& executor, asio::awaitable<void> body, std::string what) {
    auto state = std::make_shared<TaskHandle::State>(asio::make_strand(executor));
    auto done = [state, what = std::move(what)](std::exception_ptr error) {
        state->finished = true;
        // An abort nobody requested through the handle is still logged, as is any other error
        // after a cancel.
        if (error && !(state->source.isCancelled() && isAbortFailure(error))) logTaskFailure(what, error);
    };
    asio::co_spawn(state->strand, runTask(std::move(body)),
                   asio::bind_cancellation_slot(state->signal.slot(), std::move(done)));
    return TaskHandle(state);
}

} // namespace kadro
