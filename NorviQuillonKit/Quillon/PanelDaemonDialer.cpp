#include "NorviQuillonKit/Quillon/PanelDaemonDialer.h"

#include "NorviQuillonKit/Quillon/PanelClientHandshake.h"
#include "NorviQuillonKit/Quillon/PanelDaemonLaunchGate.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Utils/LogChannel.h"

#include <asio/this_coro.hpp>

namespace quillon {

namespace {
const kadro::LogChannel& dialLog() {
    static const kadro::LogChannel channel("daemon-client");
    return channel;
}
} // namespace

// No co_await inside conditions here: GCC 12 miscompiles them in loops.
asio::awaitable<std::optional<PanelDaemonDialer::Connection>> PanelDaemonDialer::dial() {
    const asio::cancellation_state cancellation = co_await asio::this_coro::cancellation_state;
    const auto gate = PanelDaemonLaunchGate::of(socketToDial().socket);
    const std::uint64_t launchesBefore = gate->launches;
    std::optional<Connection> connection = co_await attempt();
    if (connection) co_return connection;
    throwIfClosed();
    // Another client of this process may be starting the daemon: wait for it, and look again if it did.
    auto acquiring = gate->turn.acquire();
    const auto turn = co_await std::move(acquiring);
    if (gate->launches != launchesBefore) {
        connection = co_await attempt();
        if (connection) co_return connection;
        throwIfClosed();
    }
    const bool started = co_await settings_.launcher->installAndStart();
    ++gate->launches;
    if (!started) throw QuillonError::helperStartFailed();
    throwIfClosed();
    for (int round = 0; round < settings_.reconnectAttempts; ++round) {
        co_await clock_->sleep(settings_.backoff.delay(round));
        if (closed_ || kadro::isCancelled(cancellation)) throw QuillonError::closed();
        connection = co_await attempt();
        if (connection) co_return connection;
        throwIfClosed();
    }
    co_return std::nullopt;
}

asio::awaitable<std::optional<PanelDaemonDialer::Connection>> PanelDaemonDialer::attempt() {
    std::optional<Connection> connection;
    try {
        connection = co_await connectAndGreet();
    } catch (const QuillonError& error) {
        if (!error.isTransport()) throw;
        dialLog().debug(std::string("daemon socket unreachable: ") + error.what());
    }
    co_return connection;
}

asio::awaitable<PanelDaemonDialer::Connection> PanelDaemonDialer::connectAndGreet() {
    const auto& wiring = settings_.wiring;
    const PanelSocketLocation location = socketToDial();
    try {
        location.securedFolders();
    } catch (const std::exception& error) {
        dialLog().error(std::string("refusing the daemon socket's folder: ") + error.what());
        throw QuillonError::peerRejected();
    }
    auto transport = co_await wiring.transports->connect(location.socket);
    if (transport->peerUserIdentifier() != wiring.expectedUserIdentifier) {
        transport->close();
        throw QuillonError::peerRejected();
    }
    std::optional<PanelHelloAck> ack;
    std::exception_ptr failure;
    try {
        ack = co_await handshake(*transport);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure || closed_) {
        transport->close();
        throwIfClosed();
        std::rethrow_exception(failure);
    }
    co_return Connection{std::move(transport),
                         settings_.capabilities.intersection(ack->negotiatedCapabilities)};
}

asio::awaitable<PanelHelloAck> PanelDaemonDialer::handshake(PanelClientTransport& transport) {
    const auto& wiring = settings_.wiring;
    if (!wiring.productBundleIdentifier) throw QuillonError::handshakeFailed();
    const PanelHello hello{std::string(PanelWire::helloMagic), PanelWire::protocolVersion,
                           std::string(PanelWire::kitVersion), *wiring.productBundleIdentifier,
                           wiring.processIdentifier,           settings_.capabilities};
    PanelClientHandshake exchange(*clock_, wiring.handshakeTimeout, closed_);
    co_return co_await exchange.exchange(hello, transport);
}

PanelSocketLocation PanelDaemonDialer::socketToDial() const {
    if (const auto& overridden = settings_.wiring.socketURL) {
        PanelSocketLocation location;
        location.socket = *overridden;
        location.lockFile = overridden->parent_path() / PanelPaths::lockFileName;
        return location;
    }
    return settings_.paths.socketLocation();
}

void PanelDaemonDialer::throwIfClosed() const {
    if (closed_) throw QuillonError::closed();
}

} // namespace quillon
