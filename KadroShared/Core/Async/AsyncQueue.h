#pragma once
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/SuspendWith.h"

#include <asio/this_coro.hpp>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace kadro {

// Why a queue stopped: its producer finished it, or its consumer stopped (cancelled or dropped it).
enum class QueueTermination { finished, cancelled };

// An unbounded stream of values with a single consumer. Producers (any thread) push values and finish
// the stream, with or without an error; the consumer awaits `next()` until it yields nothing.
// The termination callback runs once: when the stream is finished, or when the consumer is cancelled
// while waiting or drops the queue; after that, pushes are refused.
template <class T> class AsyncQueue {
    struct State;

public:
    class Producer {
    public:
        // Returns false when the stream has terminated; the value is then dropped.
        bool push(T value) const { return enqueue(std::move(value), false); }

        // As push, but a value still waiting for the consumer is replaced: only the newest is kept.
        bool replace(T value) const { return enqueue(std::move(value), true); }

        // Values already pushed are still delivered, then `next()` yields nothing or rethrows `error`.
        void finish(std::exception_ptr error = nullptr) const {
            {
                std::lock_guard lock(state_->mutex);
                if (state_->termination) return;
                state_->error = std::move(error);
            }
            terminate(*state_, QueueTermination::finished);
        }

        // Set once, before pushing; runs at once when the stream has already terminated.
        void onTermination(std::function<void(QueueTermination)> action) const {
            std::unique_lock lock(state_->mutex);
            if (!state_->termination) {
                state_->onTermination = std::move(action);
                return;
            }
            const auto why = *state_->termination;
            lock.unlock();
            action(why);
        }

        bool isTerminated() const {
            std::lock_guard lock(state_->mutex);
            return state_->termination.has_value();
        }

    private:
        friend class AsyncQueue;
        explicit Producer(std::shared_ptr<State> state) : state_(std::move(state)) {}

        bool enqueue(T value, bool replacing) const {
            std::unique_lock lock(state_->mutex);
            if (state_->termination) return false;
            auto waiter = std::exchange(state_->waiter, std::nullopt);
            if (!waiter) {
                if (replacing) state_->items.clear();
                state_->items.push_back(std::move(value));
                return true;
            }
            lock.unlock();
            waiter->value(std::optional<T>(std::move(value)));
            return true;
        }
        std::shared_ptr<State> state_;
    };

    AsyncQueue() : state_(std::make_shared<State>()) {}
    AsyncQueue(AsyncQueue&&) noexcept = default;
    AsyncQueue& operator=(AsyncQueue&& other) noexcept {
        if (this != &other) {
            drop();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    AsyncQueue(const AsyncQueue&) = delete;
    AsyncQueue& operator=(const AsyncQueue&) = delete;
    ~AsyncQueue() { drop(); }

    Producer producer() const { return Producer(state_); }

    // The next value; nothing once the stream has finished (rethrowing its error once) or the consumer
    // was cancelled. Cancelling the waiting coroutine terminates the stream as cancelled.
    asio::awaitable<std::optional<T>> next() {
        auto state = state_;
        if (isCancelled(co_await asio::this_coro::cancellation_state)) {
            terminate(*state, QueueTermination::cancelled);
            co_return std::nullopt;
        }
        {
            std::lock_guard lock(state->mutex);
            if (state->waiter) throw std::logic_error("AsyncQueue has a single consumer");
            if (auto ready = takeReady(*state)) {
                if (ready->error) std::rethrow_exception(ready->error);
                co_return std::move(ready->value);
            }
        }
        auto park = [state](Resumer<std::optional<T>> resumer) {
            std::unique_lock lock(state->mutex);
            auto ready = takeReady(*state);
            if (!ready) {
                state->waiter = resumer;
                return;
            }
            lock.unlock();
            deliver(resumer, std::move(*ready));
        };
        auto onCancel = [state](Resumer<std::optional<T>> resumer) {
            terminate(*state, QueueTermination::cancelled);
            resumer.value(std::nullopt);
        };
        co_return co_await suspendWith<std::optional<T>>(std::move(park), std::move(onCancel));
    }

private:
    struct State {
        std::mutex mutex;
        std::deque<T> items;
        std::optional<QueueTermination> termination;
        std::exception_ptr error;
        std::function<void(QueueTermination)> onTermination;
        std::optional<Resumer<std::optional<T>>> waiter;
    };

    // What `next()` yields: a value, the end of the stream (no value), or the stream's error.
    struct Ready {
        std::optional<T> value;
        std::exception_ptr error;
    };

    // Under the lock: a queued value or the end of the stream; nothing when the consumer must wait.
    static std::optional<Ready> takeReady(State& state) {
        if (!state.items.empty()) {
            Ready ready{std::move(state.items.front()), nullptr};
            state.items.pop_front();
            return ready;
        }
        if (!state.termination) return std::nullopt;
        return Ready{std::nullopt, std::exchange(state.error, nullptr)};
    }

    static void deliver(const Resumer<std::optional<T>>& resumer, Ready ready) {
        if (ready.error)
            resumer.fail(ready.error);
        else
            resumer.value(std::move(ready.value));
    }

    static void terminate(State& state, QueueTermination why) {
        std::unique_lock lock(state.mutex);
        if (state.termination) return;
        state.termination = why;
        if (why == QueueTermination::cancelled) state.items.clear();
        auto action = std::exchange(state.onTermination, nullptr);
        auto waiter = std::exchange(state.waiter, std::nullopt);
        // A waiting consumer has no queued values left: it gets the end of the stream.
        Ready end{std::nullopt, waiter ? std::exchange(state.error, nullptr) : nullptr};
        lock.unlock();
        if (waiter) deliver(*waiter, std::move(end));
        if (action) action(why);
    }

    void drop() {
        if (state_) terminate(*state_, QueueTermination::cancelled);
    }

    std::shared_ptr<State> state_;
};

} // namespace kadro
