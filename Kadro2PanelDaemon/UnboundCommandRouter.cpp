/*
 * Refuses each request when its awaitable is awaited; cancel and shutdown complete at once, as no
 * work is held here.
 */
#include "Kadro2PanelDaemon/UnboundCommandRouter.h"

#include "NorviQuillonKit/QuillonDaemon/PanelClosureRouter.h"

namespace kadro {

asio::awaitable<quillon::Bytes> UnboundCommandRouter::route(quillon::PanelOpcode, std::uint64_t,
                                                            quillon::Bytes, Progress) {
    throw quillon::PanelClosureRouter::unhandledOpcode();
    // Never reached, but it makes route a coroutine, so the throw surfaces at the co_await and not
    // at the call.
    co_return quillon::Bytes{};
}

asio::awaitable<void> UnboundCommandRouter::cancel(std::uint64_t) {
    co_return;
}

asio::awaitable<void> UnboundCommandRouter::shutdownWhenIdle() {
    co_return;
}

} // namespace kadro
