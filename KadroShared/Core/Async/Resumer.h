#pragma once
#include "KadroShared/Core/Async/ParkedWaits.h"
#include "KadroShared/Core/Async/Stored.h"

#include <asio/associated_executor.hpp>
#include <asio/execution/context.hpp>
#include <asio/post.hpp>
#include <asio/query.hpp>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kadro {

// Completes one coroutine suspended in `suspendWith`, at most once, from any thread; the coroutine
// resumes on its own executor. Copies share the same target: the first call wins, later calls do
// nothing. Once the coroutine's context has shut down, calls do nothing.
template <class T> class Resumer {
public:
    using Value = detail::Stored<T>;

    // Returns true for the call that resumed the waiter.
    bool operator()(std::exception_ptr error, std::optional<Value> value) const {
        return target_->resume(std::move(error), std::move(value));
    }
    bool value(Value v) const { return (*this)(nullptr, std::move(v)); }
    bool value() const
        requires std::is_void_v<T>
    {
        return value(Value{});
    }
    bool fail(std::exception_ptr error) const { return (*this)(std::move(error), std::nullopt); }

    template <class Handler> static Resumer of(Handler handler) {
        auto executor = asio::get_associated_executor(handler);
        auto waits = detail::ParkedWaits::of(asio::query(executor, asio::execution::context));
        auto target = std::make_shared<HandlerTarget<Handler>>(std::move(handler), waits);
        // Parked on a context that has already shut down: the handler goes at once, unrun.
        if (!waits->add(target.get())) target->release();
        return Resumer(std::move(target));
    }

private:
    struct Target {
        virtual ~Target() = default;
        virtual bool resume(std::exception_ptr error, std::optional<Value> value) = 0;
    };

    template <class Handler> struct HandlerTarget final : Target, detail::ParkedWait {
        HandlerTarget(Handler h, std::shared_ptr<detail::ParkedWaits> w)
            : handler(std::move(h)), waits(std::move(w)) {}
        ~HandlerTarget() override { waits->remove(this); }

        bool resume(std::exception_ptr error, std::optional<Value> value) override {
            return waits->withdraw(this, [&] {
                auto executor = asio::get_associated_executor(*handler);
                asio::post(executor, [h = std::move(*handler), error, value = std::move(value)]() mutable {
                    std::move(h)(error, std::move(value));
                });
                handler.reset();
            });
        }

        std::shared_ptr<void> release() override {
            if (!handler) return nullptr;
            auto owner = std::make_shared<Handler>(std::move(*handler));
            handler.reset();
            return owner;
        }

        std::optional<Handler> handler; // touched only with `waits` locked
        const std::shared_ptr<detail::ParkedWaits> waits;
    };

    explicit Resumer(std::shared_ptr<Target> target) : target_(std::move(target)) {}
    std::shared_ptr<Target> target_;
};

} // namespace kadro
