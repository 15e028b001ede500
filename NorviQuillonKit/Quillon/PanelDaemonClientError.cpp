#include "NorviQuillonKit/Quillon/PanelDaemonClientError.h"

#include <fmt/format.h>

namespace quillon {

namespace {
std::string description(PanelDaemonClientError::Case kind, PanelCapabilities missing) {
    using Case = PanelDaemonClientError::Case;
    switch (kind) {
    case Case::capabilityUnavailable:
        return fmt::format("the daemon does not provide capabilities 0x{:X}", missing.rawValue);
    case Case::helperStartFailed:
        return "the panel helper could not be started";
    case Case::peerRejected:
        return "the daemon socket is not owned by this user";
    case Case::handshakeFailed:
        return "the daemon did not complete the handshake";
    case Case::reconnectExhausted:
        return "the daemon did not answer after the configured retries";
    case Case::closed:
        return "the panel connection is closed";
    case Case::outboundQueueFull:
        return "the outbound queue is full";
    }
    return "the panel connection failed";
}
} // namespace

PanelDaemonClientError::PanelDaemonClientError(Case kind, PanelCapabilities missing)
    : kind_(kind), missing_(missing), text_(description(kind, missing)) {}

} // namespace quillon
