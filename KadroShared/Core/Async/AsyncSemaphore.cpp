#include "KadroShared/Core/Async/AsyncSemaphore.h"

#include "KadroShared/Core/Async/SuspendWith.h"

#include <algorithm>
#include <asio/error.hpp>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace kadro {

struct AsyncSemaphore::State : std::enable_shared_from_this<State> {
    struct Waiter {
        std::uint64_t ticket;
        Resumer<Permit> resumer;
    };

    mutable std::mutex mutex;
    std::size_t available = 0;
    std::deque<Waiter> waiters;
    std::uint64_t nextTicket = 1; // 0: granted without waiting

    // A free permit, or the caller's place in the queue (its ticket).
    std::uint64_t take(const Resumer<Permit>& resumer) {
        std::unique_lock lock(mutex);
        if (available > 0 && waiters.empty()) {
            --available;
            lock.unlock();
            resumer.value(Permit(shared_from_this()));
            return 0;
        }
        const auto ticket = nextTicket++;
        waiters.push_back({ticket, resumer});
        return ticket;
    }

    // Hands the permit to the first waiter, or frees it. A waiter that can no longer be resumed drops
    // the permit it was handed, which comes back here for the next one.
    void give() {
        std::unique_lock lock(mutex);
        if (waiters.empty()) {
            ++available;
            return;
        }
        auto next = std::move(waiters.front());
        waiters.pop_front();
        lock.unlock();
        next.resumer.value(Permit(shared_from_this()));
    }

    // Takes a waiter out of the queue; false when it was already served.
    bool withdraw(std::uint64_t ticket) {
        std::lock_guard lock(mutex);
        const auto found =
            std::find_if(waiters.begin(), waiters.end(), [&](const Waiter& w) { return w.ticket == ticket; });
        if (found == waiters.end()) return false;
        waiters.erase(found);
        return true;
    }
};

AsyncSemaphore::Permit& AsyncSemaphore::Permit::operator=(Permit&& other) noexcept {
    if (this != &other) {
        release();
        state_ = std::exchange(other.state_, nullptr);
    }
    return *this;
}

void AsyncSemaphore::Permit::release() noexcept {
    if (auto state = std::exchange(state_, nullptr)) state->give();
}

AsyncSemaphore::AsyncSemaphore(std::size_t permits) : permits_(permits), state_(std::make_shared<State>()) {
    if (permits == 0) throw std::invalid_argument("a semaphore needs at least one permit");
    state_->available = permits;
}

asio::awaitable<AsyncSemaphore::Permit> AsyncSemaphore::acquire() const {
    auto state = state_;
    auto ticket = std::make_shared<std::uint64_t>(0);
    auto park = [state, ticket](Resumer<Permit> resumer) { *ticket = state->take(resumer); };
    auto onCancel = [state, ticket](const Resumer<Permit>& resumer) {
        if (*ticket != 0 && state->withdraw(*ticket))
            resumer.fail(std::make_exception_ptr(
                std::system_error(asio::error::operation_aborted, "semaphore wait cancelled")));
    };
    co_return co_await suspendWith<Permit>(std::move(park), std::move(onCancel));
}

std::size_t AsyncSemaphore::available() const {
    std::lock_guard lock(state_->mutex);
    return state_->available;
}

std::size_t AsyncSemaphore::waiting() const {
    std::lock_guard lock(state_->mutex);
    return state_->waiters.size();
}

} // namespace kadro
