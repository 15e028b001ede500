#pragma once
#include <asio/execution.hpp>
#include <asio/execution_context.hpp>

#include <functional>
#include <memory>
#include <utility>

namespace kadro {

// An Asio executor that runs its work on the Qt GUI thread, through the application's event loop.
// The panel installs it as the main executor; work posted before a QCoreApplication exists is refused.
// Work posted once the application has gone (a late completion while the process ends) is dropped:
// no event loop is left to run it.
class QtMainExecutor {
public:
    // Called once the application exists: from then on a missing application means it has gone.
    static void applicationStarted() noexcept;

    // The execution context all QtMainExecutors share (services such as timers live elsewhere).
    static asio::execution_context& context() noexcept;

    asio::execution_context& query(asio::execution::context_t) const noexcept { return context(); }
    static constexpr asio::execution::blocking_t query(asio::execution::blocking_t) noexcept {
        return asio::execution::blocking.never;
    }
    QtMainExecutor require(asio::execution::blocking_t::never_t) const noexcept { return *this; }

    template <class F> void execute(F&& f) const {
        post(std::make_shared<std::decay_t<F>>(std::forward<F>(f)));
    }

    friend bool operator==(const QtMainExecutor&, const QtMainExecutor&) noexcept { return true; }
    friend bool operator!=(const QtMainExecutor&, const QtMainExecutor&) noexcept { return false; }

private:
    template <class F> static void post(std::shared_ptr<F> f) {
        postToQt([f = std::move(f)] { (*f)(); });
    }
    static void postToQt(std::function<void()> work);
};

} // namespace kadro
