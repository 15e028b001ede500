#pragma once
#include <asio/awaitable.hpp>
#include <cstddef>
#include <memory>
#include <utility>

namespace kadro {

// A counting semaphore for coroutines: `acquire` waits, without holding a thread, until one of the
// permits is free, and a permit goes back when its `Permit` is dropped. Waiters are served in the
// order they came. Thread-safe; coroutines of any executor may share one. Permits outlive the
// semaphore safely.
class AsyncSemaphore {
    struct State;

public:
    // One held permit; moving it moves the hold, dropping it gives the permit back.
    class Permit {
    public:
        Permit() = default;
        Permit(Permit&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
        Permit& operator=(Permit&& other) noexcept;
        Permit(const Permit&) = delete;
        Permit& operator=(const Permit&) = delete;
        ~Permit() { release(); }

        bool held() const noexcept { return state_ != nullptr; }
        // Gives the permit back now; does nothing when none is held.
        void release() noexcept;

    private:
        friend class AsyncSemaphore;
        explicit Permit(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    // `permits` must be at least 1. Throws std::invalid_argument otherwise.
    explicit AsyncSemaphore(std::size_t permits);
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    // Waits for a permit. Cancelling the waiting coroutine ends the wait with
    // asio::error::operation_aborted and takes no permit.
    asio::awaitable<Permit> acquire() const;

    std::size_t permits() const noexcept { return permits_; }
    // Permits free now, and coroutines waiting for one.
    std::size_t available() const;
    std::size_t waiting() const;

private:
    std::size_t permits_;
    std::shared_ptr<State> state_;
};

} // namespace kadro
