#pragma once
#include "KadroShared/Core/Async/SuspendWith.h"

#include <asio/error.hpp>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <variant>

namespace kadro {

// A one-shot continuation: one side resumes it once with a value or an error (from any thread), the
// other awaits it once and resumes on its own executor. Copies share the same continuation.
// Cancelling the waiting coroutine ends the wait with asio::error::operation_aborted.
template <class T> class OneShot {
public:
    OneShot() : state_(std::make_shared<State>()) {}

    // Returns false (and changes nothing) when the continuation was already resumed.
    bool resume(T value) { return settle(std::move(value)); }
    bool fail(std::exception_ptr error) { return settle(std::move(error)); }

    bool isResumed() const {
        std::lock_guard lock(state_->mutex);
        return state_->resumed;
    }

    // Awaits the value; a continuation has a single waiter.
    asio::awaitable<T> wait() const {
        auto state = state_;
        {
            std::lock_guard lock(state->mutex);
            if (state->waited) throw std::logic_error("OneShot awaited twice");
            state->waited = true;
            if (state->result) co_return take(*state->result);
        }
        auto park = [state](Resumer<T> resumer) {
            std::unique_lock lock(state->mutex);
            if (!state->result) {
                state->waiter = resumer;
                return;
            }
            auto result = std::move(*state->result);
            lock.unlock();
            deliver(resumer, std::move(result));
        };
        auto onCancel = [state](Resumer<T>) {
            std::unique_lock lock(state->mutex);
            auto waiter = std::exchange(state->waiter, std::nullopt);
            lock.unlock();
            if (waiter)
                waiter->fail(std::make_exception_ptr(
                    std::system_error(asio::error::operation_aborted, "OneShot wait cancelled")));
        };
        co_return co_await suspendWith<T>(std::move(park), std::move(onCancel));
    }

private:
    using Result = std::variant<T, std::exception_ptr>;
    struct State {
        std::mutex mutex;
        bool resumed = false;
        bool waited = false;
        std::optional<Result> result;
        std::optional<Resumer<T>> waiter;
    };

    bool settle(Result result) {
        std::unique_lock lock(state_->mutex);
        if (state_->resumed) return false;
        state_->resumed = true;
        auto waiter = std::exchange(state_->waiter, std::nullopt);
        if (!waiter) {
            state_->result = std::move(result);
            return true;
        }
        lock.unlock();
        deliver(*waiter, std::move(result));
        return true;
    }

    static T take(Result& result) {
        if (auto* error = std::get_if<std::exception_ptr>(&result)) std::rethrow_exception(*error);
        return std::move(std::get<T>(result));
    }

    static void deliver(const Resumer<T>& resumer, Result result) {
        if (auto* error = std::get_if<std::exception_ptr>(&result))
            resumer.fail(*error);
        else
            resumer.value(std::move(std::get<T>(result)));
    }

    std::shared_ptr<State> state_;
};

} // namespace kadro
