#pragma once
#include "KadroShared/Core/Async/SuspendWith.h"

#include <asio/error.hpp>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <variant>

namespace kadro {

// A one-shot continuation in two halves. The promise resumes it once with a value or an error (from
// any thread); the future awaits it once and resumes on its own executor:
//     auto [promise, future] = OneShot<int>::make();
// When the last copy of the promise goes without resuming, the waiter fails with a broken promise
// (std::future_error, broken_promise) instead of hanging. Cancelling the waiting coroutine ends the
// wait with asio::error::operation_aborted.
// A OneShot object itself holds both halves and offers both sides; its copies share them.
template <class T> class OneShot {
    struct State;

public:
    class Promise {
    public:
        // Returns false (and changes nothing) when the continuation was already resumed.
        bool resume(T value) const { return keeper_->state->settle(std::move(value)); }
        bool fail(std::exception_ptr error) const { return keeper_->state->settle(std::move(error)); }
        bool isResumed() const {
            std::lock_guard lock(keeper_->state->mutex);
            return keeper_->state->resumed;
        }

    private:
        friend class OneShot;
        // Shared by the promise's copies: the last one to go breaks an unresumed promise.
        struct Keeper {
            std::shared_ptr<State> state;
            ~Keeper() { state->settle(std::make_exception_ptr(std::future_error(std::future_errc::broken_promise))); }
        };
        explicit Promise(std::shared_ptr<State> state) : keeper_(std::make_shared<Keeper>(std::move(state))) {}
        std::shared_ptr<Keeper> keeper_;
    };

    class Future {
    public:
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
            auto onCancel = [state](const Resumer<T>&) {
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
        friend class OneShot;
        explicit Future(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    static std::pair<Promise, Future> make() {
        auto state = std::make_shared<State>();
        return {Promise(state), Future(state)};
    }

    OneShot() : OneShot(make()) {}

    const Promise& promise() const { return promise_; }
    const Future& future() const { return future_; }

    bool resume(T value) const { return promise_.resume(std::move(value)); }
    bool fail(std::exception_ptr error) const { return promise_.fail(std::move(error)); }
    bool isResumed() const { return promise_.isResumed(); }
    // The wait holds the future's half only: dropping every copy of this object breaks the promise.
    asio::awaitable<T> wait() const { return future_.wait(); }

private:
    explicit OneShot(std::pair<Promise, Future> halves)
        : promise_(std::move(halves.first)), future_(std::move(halves.second)) {}

    Promise promise_;
    Future future_;

    using Result = std::variant<T, std::exception_ptr>;

    struct State {
        std::mutex mutex;
        bool resumed = false;
        bool waited = false;
        std::optional<Result> result;
        std::optional<Resumer<T>> waiter;

        bool settle(Result outcome) {
            std::unique_lock lock(mutex);
            if (resumed) return false;
            resumed = true;
            auto parked = std::exchange(waiter, std::nullopt);
            if (!parked) {
                result = std::move(outcome);
                return true;
            }
            lock.unlock();
            deliver(*parked, std::move(outcome));
            return true;
        }
    };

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
};

} // namespace kadro
