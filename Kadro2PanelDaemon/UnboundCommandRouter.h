#pragma once
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonRouter.h"

namespace kadro {

// The daemon's router while it has no application commands: every request is refused with the
// closure router's "unhandledOpcode" failure; ping and the kit's own frames are the server's.
class UnboundCommandRouter final : public quillon::PanelDaemonRouter {
public:
    asio::awaitable<quillon::Bytes> route(quillon::PanelOpcode opcode, std::uint64_t requestID,
                                          quillon::Bytes payload, Progress progress) override;
    asio::awaitable<void> cancel(std::uint64_t requestID) override;
    asio::awaitable<void> shutdownWhenIdle() override;
};

} // namespace kadro
