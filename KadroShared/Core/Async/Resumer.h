#pragma once
#include <asio/associated_cancellation_slot.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/awaitable.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace kadro::detail {

// Completes one suspended coroutine, at most once, from any thread; the coroutine resumes on its own
// executor. Copies share the same target: the first call wins, later calls do nothing.
template <class T> class Resumer {
public:
    // Returns true for the call that resumed the waiter.
    bool operator()(std::exception_ptr error, std::optional<T> value) const {
        return target_->resume(std::move(error), std::move(value));
    }
    bool value(T v) const { return (*this)(nullptr, std::move(v)); }
    bool fail(std::exception_ptr error) const { return (*this)(std::move(error), std::nullopt); }

    template <class Handler> static Resumer of(Handler handler) {
        return Resumer(std::make_shared<HandlerTarget<Handler>>(std::move(handler)));
    }

private:
    struct Target {
        virtual ~Target() = default;
        virtual bool resume(std::exception_ptr error, std::optional<T> value) = 0;
    };

    template <class Handler> struct HandlerTarget final : Target {
        explicit HandlerTarget(Handler h) : handler(std::move(h)) {}
        bool resume(std::exception_ptr error, std::optional<T> value) override {
            if (taken.exchange(true)) return false;
            auto executor = asio::get_associated_executor(*handler);
            asio::post(executor, [h = std::move(*handler), error, value = std::move(value)]() mutable {
                std::move(h)(error, std::move(value));
            });
            handler.reset();
            return true;
        }
        std::atomic<bool> taken{false};
        std::optional<Handler> handler;
    };

    explicit Resumer(std::shared_ptr<Target> target) : target_(std::move(target)) {}
    std::shared_ptr<Target> target_;
};

template <class T, class Park, class OnCancel> asio::awaitable<T> suspendFrame(Park park, OnCancel onCancel) {
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto initiation = [park = std::move(park), onCancel = std::move(onCancel)](auto handler) mutable {
        auto slot = asio::get_associated_cancellation_slot(handler);
        auto resumer = Resumer<T>::of(std::move(handler));
        if (slot.is_connected())
            slot.assign([resumer, onCancel](asio::cancellation_type) mutable { onCancel(resumer); });
        park(resumer);
    };
    std::optional<T> value = co_await asio::async_initiate<const asio::use_awaitable_t<>&,
                                                           void(std::exception_ptr, std::optional<T>)>(
        std::move(initiation), asio::use_awaitable);
    co_return std::move(*value);
}

// Suspends the calling coroutine until the resumer handed to `park` is called, then yields its value
// or rethrows its error. When the waiting coroutine is cancelled, `onCancel` receives the same resumer
// (it may resume with an error, or leave the wait to finish normally).
template <class T, class Park, class OnCancel> asio::awaitable<T> suspendWith(Park park, OnCancel onCancel) {
    return suspendFrame<T>(std::move(park), std::move(onCancel));
}

} // namespace kadro::detail
