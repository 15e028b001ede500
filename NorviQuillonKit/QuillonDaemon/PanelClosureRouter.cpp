/*
 * Serves application requests from a fixed table of handlers that is checked once at construction
 * and not modified afterwards. A request is looked up by opcode, wrapped in a PanelDaemonRequest
 * and awaited, with the calling task's cancellation state read before and after the handler runs.
 * Cancel and shutdown go to optional callbacks. Each of these three paths first copies the shared
 * pointer to the table, so the callback being awaited stays alive even if the router object goes
 * away meanwhile.
 */
#include "NorviQuillonKit/QuillonDaemon/PanelClosureRouter.h"

#include "KadroShared/Core/Async/CancelToken.h"

#include <asio/error.hpp>
#include <asio/this_coro.hpp>
#include <system_error>

namespace quillon {

namespace {
asio::awaitable<bool> isRouteCancelled() {
    co_return kadro::isCancelled(co_await asio::this_coro::cancellation_state);
}

// Carries operation_aborted, the code by which the router contract tells a cancelled request from
// a failed one.
std::system_error routeCancellation() {
    return std::system_error(asio::error::operation_aborted, "request cancelled");
}
} // namespace

QuillonDaemonError PanelClosureRouter::unhandledOpcode() {
    return QuillonDaemonError::refused("unhandledOpcode", "no command is bound to this opcode");
}

PanelClosureRouter::PanelClosureRouter(std::map<PanelOpcode, Handler> commands, OnCancel onCancel,
                                       OnShutdown onShutdown) {
    if (commands.empty()) throw QuillonDaemonError::noCommands();
    // The map is ordered, so the first reserved key is the lowest.
    for (const auto& [opcode, handler] : commands)
        if (PanelOpcode::reservedByKit().contains(opcode)) throw QuillonDaemonError::reservedOpcode(opcode);
    // Built only after both checks have passed, and const from then on, so concurrent calls read
    // it without a lock.
    callbacks_ = std::make_shared<const Callbacks>(
        Callbacks{std::move(commands), std::move(onCancel), std::move(onShutdown)});
}

// Delegates so that the reserved-opcode check applies here too; the map has one entry, so
// noCommands cannot arise.
PanelClosureRouter::PanelClosureRouter(PanelOpcode opcode, OnCancel onCancel, OnShutdown onShutdown,
                                       Handler run)
    : PanelClosureRouter(std::map<PanelOpcode, Handler>{{opcode, std::move(run)}}, std::move(onCancel),
                         std::move(onShutdown)) {}

asio::awaitable<Bytes> PanelClosureRouter::route(PanelOpcode opcode, std::uint64_t requestID, Bytes payload,
                                                 Progress progress) {
    auto callbacks = callbacks_;
    auto handler = callbacks->commands.find(opcode);
    if (handler == callbacks->commands.end()) throw unhandledOpcode();
    if (co_await isRouteCancelled()) throw routeCancellation();
    // Named, not temporaries in the co_await: GCC 12 destroys such temporaries twice.
    auto call =
        handler->second(PanelDaemonRequest(opcode, requestID, std::move(payload), std::move(progress)));
    Bytes result = co_await std::move(call);
    // A result that arrives after the request was cancelled is not delivered.
    if (co_await isRouteCancelled()) throw routeCancellation();
    co_return result;
}

asio::awaitable<void> PanelClosureRouter::cancel(std::uint64_t requestID) {
    auto callbacks = callbacks_;
    // An empty std::function throws when called, so a missing callback is skipped and the cancel
    // simply completes.
    if (callbacks->onCancel) co_await callbacks->onCancel(requestID);
}

asio::awaitable<void> PanelClosureRouter::shutdownWhenIdle() {
    auto callbacks = callbacks_;
    if (callbacks->onShutdown) co_await callbacks->onShutdown();
}

} // namespace quillon
