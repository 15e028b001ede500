#pragma once
#include <asio/cancellation_state.hpp>
#include <functional>
#include <memory>
#include <stop_token>

namespace kadro {

// A request to stop, with stop_token semantics: copyable, thread-safe, observed by polling or by a
// callback. Coroutines see their own cancellation through Asio's cancellation state (`isCancelled`
// below); a token carries it to code that is not a coroutine, such as work on a thread pool.
class CancelToken {
public:
    // A token that is never cancelled.
    CancelToken() = default;
    explicit CancelToken(std::stop_token token) : token_(std::move(token)) {}

    bool isCancelled() const noexcept { return token_.stop_requested(); }
    bool canBeCancelled() const noexcept { return token_.stop_possible(); }
    const std::stop_token& stopToken() const noexcept { return token_; }

    // Runs `action` once when the token is cancelled (at once, on this thread, when it already is),
    // for as long as the returned registration lives.
    using Registration = std::stop_callback<std::function<void()>>;
    [[nodiscard]] std::unique_ptr<Registration> onCancel(std::function<void()> action) const {
        return std::make_unique<Registration>(token_, std::move(action));
    }

private:
    std::stop_token token_;
};

// Whether the coroutine owning `state` has been asked to stop:
//     if (isCancelled(co_await asio::this_coro::cancellation_state)) co_return false;
inline bool isCancelled(const asio::cancellation_state& state) {
    return state.cancelled() != asio::cancellation_type::none;
}

} // namespace kadro
