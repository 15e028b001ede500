#pragma once
#include "NorviQuillonKit/Quillon/PanelClientTransport.h"
#include "NorviQuillonKit/Quillon/PanelClientTransportFactory.h"
#include "NorviQuillonKit/Quillon/PanelHelperStarting.h"
#include "NorviQuillonKit/Quillon/PanelReconnectBackoff.h"
#include "NorviQuillonKit/QuillonWire/PanelBundleIdentifier.h"
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"
#include "NorviQuillonKit/QuillonWire/PanelHelloAck.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

#include "KadroShared/Core/Async/Clock.h"

#include <asio/awaitable.hpp>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace quillon {

// How the panel's client reaches the daemon: dials its socket (folder and peer checked, then HELLO and
// HELLO-ACK); when the socket cannot be reached, has the helper installed and started, one start at a
// time per socket in the process, and dials again with growing pauses. Lives in its client, on the
// client's strand; `closed` is the client's flag, looked at after each step.
class PanelDaemonDialer {
public:
    struct Wiring {
        std::shared_ptr<PanelClientTransportFactory> transports;
        // Dialled instead of the socket of `paths` when present.
        std::optional<std::filesystem::path> socketURL;
        // Sent in the HELLO; without it no handshake can succeed.
        std::optional<PanelBundleIdentifier> productBundleIdentifier;
        std::int32_t processIdentifier = 0;
        // The only user id accepted as the socket's peer.
        uid_t expectedUserIdentifier = 0;
        // Bound on writing the HELLO and receiving the HELLO-ACK.
        kadro::Duration handshakeTimeout = std::chrono::seconds(2);
    };
    struct Settings {
        PanelPaths paths;
        PanelCapabilities capabilities;
        std::shared_ptr<PanelHelperStarting> launcher;
        int reconnectAttempts;
        PanelReconnectBackoff backoff;
        Wiring wiring;
    };
    // A connection past its handshake, with the capabilities both ends agreed.
    struct Connection {
        std::shared_ptr<PanelClientTransport> transport;
        PanelCapabilities negotiated;
    };

    PanelDaemonDialer(Settings settings, std::shared_ptr<kadro::Clock> clock, const bool& closed)
        : settings_(std::move(settings)), clock_(std::move(clock)), closed_(closed) {}

    // A connection; none once every dial after the helper's start failed to reach the socket. Throws
    // QuillonError: closed, helperStartFailed, peerRejected, handshakeFailed.
    asio::awaitable<std::optional<Connection>> dial();

private:
    // A connection; none when the socket could not be reached. Handshake-level failures are thrown:
    // they are not retried and start no helper.
    asio::awaitable<std::optional<Connection>> attempt();
    asio::awaitable<Connection> connectAndGreet();
    asio::awaitable<PanelHelloAck> handshake(PanelClientTransport& transport);
    PanelSocketLocation socketToDial() const;
    void throwIfClosed() const;

    const Settings settings_;
    const std::shared_ptr<kadro::Clock> clock_;
    const bool& closed_;
};

} // namespace quillon
