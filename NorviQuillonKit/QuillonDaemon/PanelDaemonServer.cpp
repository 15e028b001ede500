#include "NorviQuillonKit/QuillonDaemon/PanelDaemonServer.h"

#include "NorviQuillonKit/QuillonDaemon/PanelStatePublishingRouter.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelHello.h"
#include "NorviQuillonKit/QuillonWire/PanelHelloAck.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Utils/LogChannel.h"

#include <algorithm>
#include <asio/error.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <system_error>
#include <unistd.h>

namespace quillon {

namespace ErrorCode = PanelDaemonErrorCode;

namespace {

constexpr std::string_view requestCancelledMessage = "The request was cancelled.";
constexpr std::string_view connectionLimitMessage = "The daemon is serving as many connections as it allows.";

bool isAbortError(const std::system_error& e) {
    return e.code() == asio::error::operation_aborted;
}

template <class F> auto invokeOnStrand(F f) -> asio::awaitable<std::invoke_result_t<F&>> {
    co_return f();
}

// Waits on a timer or a descriptor without throwing; the wait's error, if any.
template <class Waitable, class... Arguments>
asio::awaitable<std::error_code> waitOn(Waitable& waitable, Arguments... arguments) {
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto wait = waitable.async_wait(arguments..., asio::experimental::as_tuple(asio::use_awaitable));
    auto [error] = co_await std::move(wait);
    co_return error;
}

constexpr auto readable = asio::posix::stream_descriptor::wait_read;
constexpr auto writable = asio::posix::stream_descriptor::wait_write;

} // namespace

struct PanelDaemonServer::Connection {
    Connection(std::uint64_t id, std::unique_ptr<UnixSocketConnection> socket, const kadro::Strand& strand,
               kadro::Duration acceptedAt)
        : id(id), socket(std::move(socket)), wait(strand, this->socket->nativeHandle()), wake(strand),
          acceptedAt(acceptedAt), inputAt(acceptedAt) {}
    ~Connection() { releaseWait(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The socket stays the UnixSocketConnection's to close.
    void releaseWait() {
        if (wait.is_open()) wait.release();
    }

    const std::uint64_t id;
    const std::unique_ptr<UnixSocketConnection> socket;
    asio::posix::stream_descriptor wait; // the socket, only waited on
    asio::steady_timer wake;             // a parked reader waits on it until cancelled
    const kadro::Duration acceptedAt;
    std::optional<kadro::Duration> frameStartedAt; // the first bytes of an incomplete frame
    kadro::Duration inputAt;                       // the last bytes read
    bool awaitsBudget = false; // its frame's claim waits for room in the budget; not read meanwhile
    // Refused: until then, or the peer's close, what it still sends is read and dropped.
    std::optional<kadro::Duration> lingersUntil;
    bool helloArrived = false; // its HELLO is being decoded
    bool outputShut = false;
    bool handshakeComplete = false;
    PanelCapabilities negotiated;
    bool subscribedToState = false;
    bool closeAfterFlush = false; // nothing more is read or handled; dropped once its queue is written
    bool shutdownPending = false; // its shutdown request waits for the router; nothing more is read
    bool writesFailed = false;    // the peer takes no more; what it sent before is still read
    bool isClosed = false;
    bool readerParked = false;
    bool writerWaiting = false;
};

std::shared_ptr<PanelDaemonServer> PanelDaemonServer::make(kadro::Executor executor, const PanelPaths& paths,
                                                           PanelDaemonConfiguration configuration,
                                                           std::shared_ptr<PanelDaemonRouter> router,
                                                           std::shared_ptr<kadro::Clock> clock) {
    auto listener = std::make_unique<UnixSocketListener>(paths, ::getuid(), configuration.maximumQueuedBytes);
    return std::shared_ptr<PanelDaemonServer>(new PanelDaemonServer(std::move(executor), std::move(listener),
                                                                    std::move(configuration),
                                                                    std::move(router), std::move(clock)));
}

PanelDaemonServer::PanelDaemonServer(kadro::Executor executor, std::unique_ptr<UnixSocketListener> listener,
                                     PanelDaemonConfiguration configuration,
                                     std::shared_ptr<PanelDaemonRouter> router,
                                     std::shared_ptr<kadro::Clock> clock)
    : strand_(asio::make_strand(executor)), configuration_(std::move(configuration)),
      router_(std::move(router)), publishingRouter_(dynamic_cast<PanelStatePublishingRouter*>(router_.get())),
      expectedUID_(::getuid()), listener_(std::move(listener)),
      inputBudget_(configuration_.maximumBufferedBytes), listenerWait_(strand_), stoppedSignal_(strand_),
      tasks_(executor), socketURL_(listener_->socketURL()), clock_(std::move(clock)) {}

PanelDaemonServer::~PanelDaemonServer() {
    if (listenerWait_.is_open()) listenerWait_.release();
}

// Runs `f` on the strand; the caller resumes on its own executor with the result.
template <class F> auto PanelDaemonServer::onStrand(F f) -> asio::awaitable<std::invoke_result_t<F&>> {
    auto body = invokeOnStrand(std::move(f));
    co_return co_await kadro::isolated(strand_, std::move(body));
}

PanelCapabilities PanelDaemonServer::advertisedCapabilities() const {
    PanelCapabilities advertised = configuration_.capabilities;
    if (publishingRouter_)
        advertised.insert(PanelCapabilities::stateSubscription);
    else
        advertised.remove(PanelCapabilities::stateSubscription);
    return advertised;
}

// MARK: serving and lifecycle

asio::awaitable<void> PanelDaemonServer::run() {
    auto self = shared_from_this();
    co_await attachPublisherIfNeeded();
    co_await onStrand([this] { startServing(); });
    auto served = kadro::isolated(strand_, untilStopped());
    co_await kadro::cooperative(std::move(served));
    // Requests of dropped connections were cancelled; their tasks end before this returns.
    auto ended = tasks_.join();
    co_await kadro::cooperative(std::move(ended));
}

void PanelDaemonServer::startServing() {
    if (serving_ || stopped_) return;
    serving_ = true;
    listenerWait_.assign(listener_->nativeHandle());
    startOnStrand(acceptLoop(shared_from_this()), "panel accept");
    deadlines_ = startTask(deadlineLoop(shared_from_this()), "panel deadlines");
}

// On the strand until the server stops; a cancelled wait stops it.
asio::awaitable<void> PanelDaemonServer::untilStopped() {
    while (!stopped_) {
        stoppedSignal_.expires_at(asio::steady_timer::time_point::max());
        auto signalled = waitOn(stoppedSignal_);
        co_await std::move(signalled);
        if (!stopped_ && kadro::isCancelled(co_await asio::this_coro::cancellation_state)) stopNow();
    }
}

void PanelDaemonServer::startOnStrand(asio::awaitable<void> body, std::string what) {
    startTask(kadro::isolated(strand_, std::move(body)), std::move(what));
}

asio::awaitable<void> PanelDaemonServer::tick() {
    auto self = shared_from_this();
    co_await onStrand([this] { expireDeadlines(); });
}

asio::awaitable<void> PanelDaemonServer::stop() {
    auto self = shared_from_this();
    co_await onStrand([this] { stopNow(); });
}

asio::awaitable<void> PanelDaemonServer::drain() {
    auto self = shared_from_this();
    co_await onStrand([this] {
        stopping_ = true;
        reviewDraining();
    });
}

asio::awaitable<std::size_t> PanelDaemonServer::inFlightCount() {
    auto self = shared_from_this();
    co_return co_await onStrand([this] { return inFlight_.size(); });
}

asio::awaitable<std::size_t> PanelDaemonServer::connectionCount() {
    auto self = shared_from_this();
    co_return co_await onStrand([this] {
        return connections_.size() - static_cast<std::size_t>(countOf(&PanelDaemonServer::isLingering));
    });
}

asio::awaitable<bool> PanelDaemonServer::isStopped() {
    auto self = shared_from_this();
    co_return co_await onStrand([this] { return stopped_; });
}

asio::awaitable<bool> PanelDaemonServer::isReadSuspended() {
    auto self = shared_from_this();
    co_return co_await onStrand([this] {
        return static_cast<std::int64_t>(inFlight_.size()) >= configuration_.maximumInFlightRequests;
    });
}

void PanelDaemonServer::stopNow() {
    if (stopped_) return;
    stopping_ = stopped_ = true;
    for (const auto& connection : std::vector(connections_))
        drop(connection);
    if (listenerWait_.is_open()) listenerWait_.release();
    if (listener_) listener_->close();
    listener_.reset();
    deadlines_.cancel();
    stoppedSignal_.cancel();
}

// Once draining: connections without requests close once written, and the server stops when none is left.
void PanelDaemonServer::reviewDraining() {
    if (!stopping_ || stopped_) return;
    for (const auto& connection : std::vector(connections_)) {
        if (connection->lingersUntil) {
            drop(connection);
            continue;
        }
        if (hasRequestInFlight(connection->id)) continue;
        connection->closeAfterFlush = true;
        closeIfFlushed(connection);
    }
    if (inFlight_.empty() && connections_.empty()) stopNow();
}

// MARK: connections

asio::awaitable<void> PanelDaemonServer::acceptLoop(std::shared_ptr<PanelDaemonServer> self) {
    asio::steady_timer pause(self->strand_);
    while (!self->stopping_) {
        self->acceptConnections();
        if (self->stopping_ || !self->listenerWait_.is_open()) break;
        auto accepting = waitOn(self->listenerWait_, readable);
        const std::error_code error = co_await std::move(accepting);
        if (error == asio::error::operation_aborted) break;
        if (error) {
            // A listener that keeps failing (out of descriptors) is tried again a little later.
            pause.expires_after(std::chrono::milliseconds(100));
            auto paused = waitOn(pause);
            co_await std::move(paused);
        }
    }
}

void PanelDaemonServer::acceptConnections() {
    for (;;) {
        std::unique_ptr<UnixSocketConnection> socket;
        try {
            socket = listener_->accept();
        } catch (const QuillonDaemonError& e) {
            // A peer of another user was refused and closed; the next one may be ours.
            if (e.kind() != QuillonDaemonError::Case::peerRejected) return;
            if (e.peer()) logForeignPeer(*e.peer());
            continue;
        }
        if (!socket) return;
        if (countOf(&PanelDaemonServer::isEstablished) >= configuration_.maximumConnections &&
            !makeRoomForPanel()) {
            refuseFrame(admit(std::move(socket)), 0, ErrorCode::connectionLimit, connectionLimitMessage);
            continue;
        }
        if (countOf(&PanelDaemonServer::awaitsHello) >= configuration_.maximumConnections) makeRoomForHello();
        admit(std::move(socket));
    }
}

// One line a second at most, so that another user cannot flood the log; the lines held back are counted.
void PanelDaemonServer::logForeignPeer(const PanelPeerCredentials& peer) {
    const kadro::Duration now = clock_->now();
    if (lastForeignPeerLog_ && now < *lastForeignPeerLog_ + std::chrono::seconds(1)) {
        ++foreignPeersUnlogged_;
        return;
    }
    lastForeignPeerLog_ = now;
    std::string line = "refused a connection from another user: uid " + std::to_string(peer.userIdentifier) +
                       ", pid " + std::to_string(peer.processIdentifier);
    if (const auto held = std::exchange(foreignPeersUnlogged_, 0))
        line += " (and " + std::to_string(held) + " more since the last such line)";
    kadro::LogChannel("daemon").emitToSystemLog(kadro::LogChannel::Level::notice, line);
}

PanelDaemonServer::ConnectionPtr PanelDaemonServer::admit(std::unique_ptr<UnixSocketConnection> socket) {
    auto connection = std::make_shared<Connection>(nextConnectionID_++, std::move(socket), strand_, clock_->now());
    connections_.push_back(connection);
    startOnStrand(readLoop(shared_from_this(), connection), "panel connection");
    return connection;
}

// The limit counts connections that completed their HELLO; those still without one have a budget of
// the same size, in which the oldest gives way to a newcomer: the oldest that has sent nothing at
// all, else the oldest whose HELLO is not being decoded. So connections that never say HELLO keep
// no panel out.
void PanelDaemonServer::makeRoomForHello() {
    ConnectionPtr oldest, oldestSilent;
    for (const auto& connection : connections_) {
        if (!awaitsHello(*connection) || connection->helloArrived) continue;
        if (!oldest) oldest = connection;
        if (!connection->socket->hasReceivedAnything()) {
            oldestSilent = connection;
            break;
        }
    }
    if (const ConnectionPtr chosen = oldestSilent ? oldestSilent : oldest)
        refuseFrame(chosen, 0, ErrorCode::connectionLimit, connectionLimitMessage);
}

bool PanelDaemonServer::isEstablished(const Connection& connection) {
    return connection.handshakeComplete && !connection.isClosed && !connection.lingersUntil;
}

bool PanelDaemonServer::awaitsHello(const Connection& connection) {
    return !connection.handshakeComplete && !connection.isClosed && !connection.closeAfterFlush;
}

bool PanelDaemonServer::isLingering(const Connection& connection) {
    return connection.lingersUntil.has_value();
}

std::int64_t PanelDaemonServer::countOf(bool (*which)(const Connection&)) const {
    return std::count_if(connections_.begin(), connections_.end(), [which](const auto& c) { return which(*c); });
}

asio::awaitable<void> PanelDaemonServer::readLoop(std::shared_ptr<PanelDaemonServer> self,
                                                  ConnectionPtr connection) {
    while (!connection->isClosed && !connection->shutdownPending) {
        if (connection->closeAfterFlush) {
            if (!connection->lingersUntil) break;
            // Refused, lingering: what the peer still sends is dropped.
            auto waiting = waitOn(connection->wait, readable);
            if (co_await std::move(waiting)) break;
            if (!connection->isClosed && !connection->socket->discardInput()) self->drop(connection);
            continue;
        }
        if (!self->shouldRead(*connection)) {
            connection->readerParked = true;
            connection->wake.expires_at(asio::steady_timer::time_point::max());
            auto parked = waitOn(connection->wake);
            co_await std::move(parked);
            connection->readerParked = false;
            continue;
        }
        if (!connection->socket->hasUnreadInput()) {
            auto waiting = waitOn(connection->wait, readable);
            if (co_await std::move(waiting)) break;
            // The state may have changed while waiting.
            if (connection->isClosed || !self->shouldRead(*connection)) continue;
        }
        auto served = self->serveInput(connection);
        co_await std::move(served);
        self->reviewDraining();
        // A connection with more to read lets the others have their turn first.
        if (connection->socket->hasUnreadInput())
            co_await asio::post(co_await asio::this_coro::executor, asio::use_awaitable);
    }
}

asio::awaitable<void> PanelDaemonServer::serveInput(ConnectionPtr connection) {
    std::vector<PanelFrame> frames;
    const std::uint64_t receivedBefore = connection->socket->receivedByteCount();
    try {
        frames = connection->socket->readFrames();
    } catch (const QuillonWireError& e) {
        refuseFrame(connection, 0, ErrorCode::invalidFrame,
                    e.kind() == QuillonWireError::Case::oversizedPayload
                        ? "The frame's declared length is above the 32 MiB limit."
                        : "The frame header is not valid.");
        co_return;
    } catch (const std::exception&) {
        drop(connection);
        co_return;
    }
    if (connection->socket->receivedByteCount() != receivedBefore) connection->inputAt = clock_->now();
    noteFrameProgress(*connection, !frames.empty());
    for (auto& frame : frames) {
        if (connection->handshakeComplete) {
            handle(std::move(frame), connection);
        } else {
            auto handshake = handleHandshake(std::move(frame), connection);
            co_await std::move(handshake);
        }
        if (connection->isClosed || connection->closeAfterFlush || connection->shutdownPending) break;
    }
    // Before its HELLO a connection gets no room for more than a HELLO.
    if (!connection->isClosed && !connection->closeAfterFlush && !connection->handshakeComplete &&
        connection->socket->partialFrameBytes() > PanelFrame::headerLength + PanelDaemonConfiguration::maximumHelloLength)
        refuseFrame(connection, 0, ErrorCode::invalidHello, "The HELLO body is too large.");
    if (!connection->isClosed && !connection->closeAfterFlush) claimInput(connection, !frames.empty());
    closeIfFlushed(connection);
}

void PanelDaemonServer::noteFrameProgress(Connection& connection, bool framesCompleted) {
    if (connection.socket->partialFrameBytes() == 0)
        connection.frameStartedAt.reset();
    else if (framesCompleted || !connection.frameStartedAt)
        connection.frameStartedAt = clock_->now();
}

// MARK: the budget of incomplete frames

// A frame larger than the unclaimed size is read on once its whole length is granted; the claim goes
// when the frame completes. Before its HELLO a connection is held to the HELLO's own limit instead.
void PanelDaemonServer::claimInput(const ConnectionPtr& connection, bool framesCompleted) {
    if (framesCompleted || connection->socket->partialFrameBytes() == 0) releaseClaim(*connection);
    const auto pending = connection->socket->pendingFrameLength();
    if (!connection->handshakeComplete || !pending || inputBudget_.holds(connection->id) ||
        *pending <= PanelFrame::headerLength + PanelDaemonConfiguration::unclaimedFrameLength)
        return;
    if (inputBudget_.claim(connection->id, *pending)) return;
    connection->awaitsBudget = true;
    evictStalledClaims();
    // The deadline timer now also watches the granted claims for a stall.
    if (connection->awaitsBudget && !stopped_) {
        deadlines_.cancel();
        deadlines_ = startTask(deadlineLoop(shared_from_this()), "panel deadlines");
    }
}

void PanelDaemonServer::releaseClaim(const Connection& connection) {
    if (inputBudget_.release(connection.id)) grantWaitingClaims();
}

// Oldest connection first; a connection granted its claim is read again, its frame's time counted anew.
void PanelDaemonServer::grantWaitingClaims() {
    for (const auto& connection : connections_) {
        if (!connection->awaitsBudget) continue;
        const auto pending = connection->socket->pendingFrameLength();
        if (pending && !inputBudget_.claim(connection->id, *pending)) continue;
        connection->awaitsBudget = false;
        connection->frameStartedAt = connection->inputAt = clock_->now();
        if (connection->readerParked) connection->wake.cancel();
    }
}

// While a claim waits, connections stalled on a granted one give it up.
void PanelDaemonServer::evictStalledClaims() {
    if (stopped_ || std::none_of(connections_.begin(), connections_.end(),
                                 [](const auto& c) { return c->awaitsBudget && !c->closeAfterFlush; }))
        return;
    const kadro::Duration now = clock_->now();
    for (const auto& connection : std::vector(connections_))
        if (inputBudget_.holds(connection->id) && isStalled(*connection, now))
            refuseFrame(connection, 0, ErrorCode::frameTimeout, "A frame stalled while other panels waited.");
}

bool PanelDaemonServer::isStalled(const Connection& connection, kadro::Duration now) const {
    return !connection.isClosed && !connection.closeAfterFlush && connection.socket->partialFrameBytes() > 0 &&
           now >= connection.inputAt + PanelDaemonConfiguration::frameStallAllowance &&
           !connection.socket->hasInputWaiting();
}

bool PanelDaemonServer::makeRoomForPanel() {
    const kadro::Duration now = clock_->now();
    ConnectionPtr stalled;
    for (const auto& connection : connections_)
        if (isEstablished(*connection) && isStalled(*connection, now) &&
            (!stalled || connection->inputAt < stalled->inputAt))
            stalled = connection;
    if (!stalled) return false;
    refuseFrame(stalled, 0, ErrorCode::frameTimeout, "A frame stalled while other panels waited.");
    return true;
}

bool PanelDaemonServer::shouldRead(const Connection& connection) const {
    if (connection.closeAfterFlush || connection.shutdownPending || connection.awaitsBudget) return false;
    // Its input is read to the end, where the connection is dropped.
    if (connection.writesFailed) return true;
    if (static_cast<std::int64_t>(inFlight_.size()) < configuration_.maximumInFlightRequests) return true;
    if (!connection.handshakeComplete) return true;
    // At the limit only connections with work in flight are read, for their cancel, ping and shutdown.
    return hasRequestInFlight(connection.id);
}

void PanelDaemonServer::wakeParkedReaders() {
    for (const auto& connection : connections_)
        if (connection->readerParked) connection->wake.cancel();
}

bool PanelDaemonServer::hasRequestInFlight(std::uint64_t connectionId) const {
    for (const auto& [key, entry] : inFlight_)
        if (key.connection == connectionId) return true;
    return false;
}

PanelDaemonServer::ConnectionPtr PanelDaemonServer::openConnection(std::uint64_t connectionId) const {
    for (const auto& connection : connections_)
        if (connection->id == connectionId && !connection->isClosed) return connection;
    return nullptr;
}

void PanelDaemonServer::handle(PanelFrame frame, const ConnectionPtr& connection) {
    const PanelOpcode opcode = frame.opcode;
    if (opcode == PanelOpcode::hello) {
        refuseFrame(connection, frame.requestId, ErrorCode::unexpectedHello,
                    "The handshake has already completed on this connection.");
    } else if (opcode == PanelOpcode::stateSubscribe) {
        if (!hasCapability(frame, connection, PanelCapabilities::stateSubscription)) return;
        connection->subscribedToState = true;
        send(connection, PanelFrame(PanelOpcode::result, frame.requestId));
    } else if (opcode == PanelOpcode::cancel) {
        if (hasCapability(frame, connection, PanelCapabilities::cancellation))
            cancelRequest(frame.requestId, connection);
    } else if (opcode == PanelOpcode::shutdown) {
        if (hasCapability(frame, connection, PanelCapabilities::gracefulShutdown))
            requestShutdown(connection);
    } else if (opcode == PanelOpcode::ping) {
        send(connection, PanelCodec::frame(PanelOpcode::pong, frame.requestId));
    } else {
        route(std::move(frame), connection);
    }
}

bool PanelDaemonServer::hasCapability(const PanelFrame& frame, const ConnectionPtr& connection,
                                      PanelCapabilities needed) {
    if (connection->negotiated.contains(needed)) return true;
    sendError(connection, frame.requestId, ErrorCode::capabilityMissing,
              "The negotiated capabilities do not cover this operation.");
    return false;
}

// The HELLO is decoded on the server's own decoding thread, so a costly body never holds up other
// connections (nor waits behind long work on the shared pool); this connection reads nothing more meanwhile.
asio::awaitable<void> PanelDaemonServer::handleHandshake(PanelFrame frame, ConnectionPtr connection) {
    if (frame.opcode != PanelOpcode::hello)
        co_return refuseFrame(connection, frame.requestId, ErrorCode::handshakeRequired,
                              "HELLO must be the first frame on a connection.");
    if (frame.payload.size() > PanelDaemonConfiguration::maximumHelloLength)
        co_return refuseFrame(connection, frame.requestId, ErrorCode::invalidHello,
                              "The HELLO body is too large.");
    connection->helloArrived = true;
    auto decode = [payload = std::move(frame.payload)]() -> std::optional<PanelHello> {
        try {
            return PanelCodec::decode<PanelHello>(payload);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    auto decoding = kadro::runOn(decoder_, std::move(decode));
    const std::optional<PanelHello> hello = co_await std::move(decoding);
    if (connection->isClosed || connection->closeAfterFlush) co_return;
    completeHandshake(frame, hello, connection);
}

void PanelDaemonServer::completeHandshake(const PanelFrame& frame, const std::optional<PanelHello>& hello,
                                          const ConnectionPtr& connection) {
    auto refuse = [&](std::string_view code, std::string_view message) {
        refuseFrame(connection, frame.requestId, code, message);
    };
    if (!hello) return refuse(ErrorCode::invalidHello, "The HELLO body could not be decoded.");
    const PanelPeerCredentials& peer = connection->socket->peer();
    if (peer.userIdentifier != expectedUID_ || peer.processIdentifier != hello->processIdentifier)
        return refuse(ErrorCode::peerMismatch, "The HELLO credentials do not match the socket peer.");
    if (countOf(&PanelDaemonServer::isEstablished) >= configuration_.maximumConnections && !makeRoomForPanel())
        return refuse(ErrorCode::connectionLimit, connectionLimitMessage);
    PanelCapabilities negotiated;
    try {
        negotiated = hello->negotiate(advertisedCapabilities(), PanelCapabilities());
    } catch (const std::exception&) {
        return refuse(ErrorCode::invalidHello, "The HELLO could not be negotiated with this daemon.");
    }
    PanelFrame ack;
    try {
        ack = PanelCodec::frame(PanelOpcode::helloAck, frame.requestId,
                                PanelHelloAck{negotiated, configuration_.daemonBuild});
    } catch (const std::exception&) {
        return drop(connection);
    }
    connection->negotiated = negotiated;
    connection->handshakeComplete = true;
    send(connection, std::move(ack));
}

// An error frame, then nothing more is handled and the connection closes once it is written. One
// refused before its HELLO was accepted lingers instead: the stream towards the peer ends there, and
// what the peer still sends (its HELLO) is dropped until it closes or the linger ends, so that its
// writes do not fail before it has read why (when too many refused peers linger, it closes at once).
void PanelDaemonServer::refuseFrame(const ConnectionPtr& connection, std::uint64_t requestId,
                                    std::string_view code, std::string_view message) {
    sendError(connection, requestId, code, message);
    if (connection->isClosed || connection->closeAfterFlush) return;
    connection->closeAfterFlush = true;
    releaseClaim(*connection);
    if (!connection->handshakeComplete &&
        countOf(&PanelDaemonServer::isLingering) < configuration_.maximumConnections)
        connection->lingersUntil = clock_->now() + PanelDaemonConfiguration::refusalLinger;
    closeIfFlushed(connection);
}

void PanelDaemonServer::send(const ConnectionPtr& connection, PanelFrame frame) {
    if (connection->writesFailed) return;
    try {
        connection->socket->enqueue(std::move(frame));
    } catch (const std::exception&) {
        return drop(connection);
    }
    flush(connection);
}

// Writes what the socket takes now; the rest waits for writability in a task of its own.
void PanelDaemonServer::flush(const ConnectionPtr& connection) {
    if (connection->isClosed || connection->writerWaiting || connection->writesFailed) return;
    try {
        connection->socket->flush();
    } catch (const std::exception&) {
        return stopWriting(connection);
    }
    if (!connection->socket->hasPendingWrites()) return;
    connection->writerWaiting = true;
    startOnStrand(writeLoop(shared_from_this(), connection), "panel connection writer");
}

asio::awaitable<void> PanelDaemonServer::writeLoop(std::shared_ptr<PanelDaemonServer> self,
                                                   ConnectionPtr connection) {
    while (!connection->isClosed && connection->socket->hasPendingWrites()) {
        auto waiting = waitOn(connection->wait, writable);
        const std::error_code error = co_await std::move(waiting);
        if (error || connection->isClosed) break;
        try {
            connection->socket->flush();
        } catch (const std::exception&) {
            self->stopWriting(connection);
        }
    }
    connection->writerWaiting = false;
    self->closeIfFlushed(connection);
    self->reviewDraining();
}

// A peer that closed may have written frames just before (a shutdown request, say): they are still
// read and handled, and the reader drops the connection when its input ends. Nothing more is written.
void PanelDaemonServer::stopWriting(const ConnectionPtr& connection) {
    connection->writesFailed = true;
    connection->socket->discardOutbound();
    closeIfFlushed(connection);
}

void PanelDaemonServer::sendError(const ConnectionPtr& connection, std::uint64_t requestId,
                                  std::string_view code, std::string_view message) {
    PanelFrame frame;
    try {
        frame = PanelCodec::errorFrame(requestId, code, message);
    } catch (const std::exception&) {
        return; // a reply that cannot be built is not sent
    }
    send(connection, std::move(frame));
}

void PanelDaemonServer::closeIfFlushed(const ConnectionPtr& connection) {
    if (!connection->closeAfterFlush || connection->isClosed || connection->socket->hasPendingWrites()) return;
    if (!connection->lingersUntil) return drop(connection);
    if (!std::exchange(connection->outputShut, true)) connection->socket->shutdownOutput();
}

void PanelDaemonServer::drop(const ConnectionPtr& connection) {
    if (connection->isClosed) return;
    connection->isClosed = true;
    std::erase(connections_, connection);
    releaseClaim(*connection);
    connection->releaseWait();
    connection->wake.cancel();
    connection->socket->close();
    // Its requests end quietly: they stay counted until their tasks have ended.
    for (auto& [key, entry] : inFlight_) {
        if (key.connection != connection->id) continue;
        entry.terminalSent = true;
        entry.task.cancel();
    }
    if (!connection->handshakeComplete || stopped_) return;
    if (hasRequestInFlight(connection->id))
        closedWithRequests_.insert(connection->id);
    else
        tellClosed(connection->id);
}

void PanelDaemonServer::tellClosed(std::uint64_t connectionId) {
    // No captures: everything the task uses comes in as its arguments.
    auto notify = [](std::shared_ptr<PanelDaemonServer> self, std::uint64_t id) -> asio::awaitable<void> {
        try {
            auto telling = self->router_->connectionClosed(id);
            co_await std::move(telling);
        } catch (const std::exception&) {
            // the connection is gone all the same
        }
    };
    startTask(notify(shared_from_this(), connectionId), "panel connection closed");
}

// MARK: deadlines

asio::awaitable<void> PanelDaemonServer::deadlineLoop(std::shared_ptr<PanelDaemonServer> self) {
    for (;;) {
        const auto wait = co_await self->onStrand([&self] { return self->nextDeadline(); });
        if (!wait) co_return;
        auto sleep = self->clock_->sleep(*wait);
        co_await std::move(sleep);
        if (kadro::isCancelled(co_await asio::this_coro::cancellation_state)) co_return;
        auto checked = self->tick();
        co_await std::move(checked);
    }
}

// How long until the earliest deadline, or a HELLO deadline's length when there is none (a
// connection accepted meanwhile has a later one); nothing once stopped.
std::optional<kadro::Duration> PanelDaemonServer::nextDeadline() const {
    if (stopped_) return std::nullopt;
    const kadro::Duration now = clock_->now();
    kadro::Duration earliest = now + PanelDaemonConfiguration::helloDeadline;
    for (const auto& connection : connections_) {
        if (connection->closeAfterFlush) {
            if (connection->lingersUntil) earliest = std::min(earliest, *connection->lingersUntil);
            continue;
        }
        if (!connection->handshakeComplete)
            earliest = std::min(earliest, connection->acceptedAt + PanelDaemonConfiguration::helloDeadline);
        if (connection->frameStartedAt)
            earliest = std::min(earliest, *connection->frameStartedAt + PanelDaemonConfiguration::frameDeadline);
    }
    if (std::any_of(connections_.begin(), connections_.end(), [](const auto& c) { return c->awaitsBudget; })) {
        // Claims may turn stalled meanwhile; one that stays readable is looked at again a little later.
        for (const auto& connection : connections_) {
            if (!inputBudget_.holds(connection->id)) continue;
            const kadro::Duration stalledAt = connection->inputAt + PanelDaemonConfiguration::frameStallAllowance;
            earliest = std::min(earliest, stalledAt > now ? stalledAt : now + std::chrono::milliseconds(250));
        }
    }
    return std::max(earliest - now, kadro::Duration(std::chrono::milliseconds(1)));
}

void PanelDaemonServer::expireDeadlines() {
    if (stopped_) return;
    const kadro::Duration now = clock_->now();
    for (const auto& connection : std::vector(connections_)) {
        if (connection->lingersUntil && now >= *connection->lingersUntil) drop(connection);
        if (connection->isClosed || connection->closeAfterFlush) continue;
        if (!connection->handshakeComplete &&
            now >= connection->acceptedAt + PanelDaemonConfiguration::helloDeadline)
            refuseFrame(connection, 0, ErrorCode::handshakeTimeout, "No HELLO arrived in time.");
        else if (connection->frameStartedAt &&
                 now >= *connection->frameStartedAt + PanelDaemonConfiguration::frameDeadline)
            refuseFrame(connection, 0, ErrorCode::frameTimeout, "A frame did not arrive whole in time.");
    }
    evictStalledClaims();
    reviewDraining();
}

// MARK: requests

std::optional<std::pair<std::string_view, std::string_view>>
PanelDaemonServer::admissionRefusal(const PanelFrame& frame, const Connection& connection) const {
    if (PanelOpcode::reservedByKit().contains(frame.opcode))
        return std::pair{ErrorCode::reservedOpcode, "That opcode is reserved by the kit."};
    if (frame.requestId == 0)
        return std::pair{ErrorCode::invalidRequestID, "Request identifier 0 cannot correlate a response."};
    if (inFlight_.contains({connection.id, frame.requestId}))
        return std::pair{ErrorCode::duplicateRequestID, "That request identifier is already in flight."};
    if (static_cast<std::int64_t>(inFlight_.size()) >= configuration_.maximumInFlightRequests)
        return std::pair{ErrorCode::backpressure, "The daemon is at its in-flight limit."};
    return std::nullopt;
}

void PanelDaemonServer::route(PanelFrame frame, const ConnectionPtr& connection) {
    if (auto refusal = admissionRefusal(frame, *connection))
        return sendError(connection, frame.requestId, refusal->first, refusal->second);
    const RequestKey key{connection->id, frame.requestId};
    const bool reportsProgress = connection->negotiated.contains(PanelCapabilities::progress);
    inFlight_[key] = InFlight{};
    auto task =
        startTask(runRequest(shared_from_this(), key, std::move(frame), reportsProgress), "panel request");
    // A request that ended already has left the table.
    if (auto entry = inFlight_.find(key); entry != inFlight_.end()) entry->second.task = std::move(task);
}

kadro::TaskHandle PanelDaemonServer::startTask(asio::awaitable<void> body, std::string what) {
    return tasks_.spawn(deferred(std::move(body)), std::move(what));
}

asio::awaitable<void> PanelDaemonServer::deferred(asio::awaitable<void> body) {
    // Spawning may start a task at once on this thread; the post lets the caller's strand work finish first,
    // so the task's hops back onto the server never run inside it.
    co_await asio::post(co_await asio::this_coro::executor, asio::use_awaitable);
    co_await std::move(body);
}

asio::awaitable<void> PanelDaemonServer::runRequest(std::shared_ptr<PanelDaemonServer> self, RequestKey key,
                                                    PanelFrame frame, bool reportsProgress) {
    PanelDaemonRouter::Progress progress = [self, key, reportsProgress](PanelProgress report) {
        return emitProgress(self, key, reportsProgress, std::move(report));
    };
    Outcome outcome;
    try {
        // Named, not temporaries in the co_await: GCC 12 destroys such temporaries twice.
        auto call = self->router_->routeFrom(key.connection, frame.opcode, frame.requestId,
                                             std::move(frame.payload), std::move(progress));
        outcome = co_await std::move(call);
    } catch (const QuillonDaemonError& failure) {
        outcome =
            failure.kind() == QuillonDaemonError::Case::refused
                ? Failure{failure.code(), failure.message()}
                : Failure{std::string(ErrorCode::routerFailure), "The request failed inside the daemon."};
    } catch (const std::system_error& e) {
        outcome = isAbortError(e) ? Outcome(Cancelled{})
                                  : Outcome(Failure{std::string(ErrorCode::routerFailure),
                                                    "The request failed inside the daemon."});
    } catch (...) {
        outcome = Failure{std::string(ErrorCode::routerFailure), "The request failed inside the daemon."};
    }
    co_await self->onStrand([&self, key, &outcome] {
        self->finishNow(key, std::move(outcome));
        self->wakeParkedReaders();
        self->reviewDraining();
    });
}

asio::awaitable<void> PanelDaemonServer::emitProgress(std::shared_ptr<PanelDaemonServer> self, RequestKey key,
                                                      bool reportsProgress, PanelProgress progress) {
    if (!reportsProgress) co_return;
    co_await self->onStrand([&self, key, &progress] { self->emitNow(progress, key); });
}

void PanelDaemonServer::emitNow(const PanelProgress& progress, RequestKey key) {
    auto entry = inFlight_.find(key);
    if (entry == inFlight_.end() || entry->second.terminalSent) return;
    const ConnectionPtr connection = openConnection(key.connection);
    if (!connection) return;
    const auto& last = entry->second.lastCompleted;
    if (progress.total == 0 || progress.completed > progress.total || (last && progress.completed < *last))
        return;
    PanelFrame frame;
    try {
        frame = PanelCodec::frame(PanelOpcode::progress, key.request, progress);
    } catch (const std::exception&) {
        return;
    }
    entry->second.lastCompleted = progress.completed;
    send(connection, std::move(frame));
}

void PanelDaemonServer::finishNow(RequestKey key, Outcome outcome) {
    auto entry = inFlight_.find(key);
    if (entry == inFlight_.end()) return;
    const bool terminalSent = entry->second.terminalSent;
    inFlight_.erase(entry);
    if (closedWithRequests_.contains(key.connection) && !hasRequestInFlight(key.connection)) {
        closedWithRequests_.erase(key.connection);
        if (!stopped_) tellClosed(key.connection);
    }
    if (terminalSent) return;
    const ConnectionPtr connection = openConnection(key.connection);
    if (!connection) return;
    if (auto* result = std::get_if<Bytes>(&outcome)) {
        if (result->size() > PanelWire::maxPayloadLength)
            return sendError(connection, key.request, ErrorCode::resultTooLarge,
                             "The result does not fit a single frame.");
        return send(connection, PanelFrame(PanelOpcode::result, key.request, std::move(*result)));
    }
    if (auto* failure = std::get_if<Failure>(&outcome))
        return sendError(connection, key.request, failure->code, failure->message);
    sendError(connection, key.request, ErrorCode::cancelled, requestCancelledMessage);
}

void PanelDaemonServer::cancelRequest(std::uint64_t requestId, const ConnectionPtr& connection) {
    auto entry = inFlight_.find({connection->id, requestId});
    if (entry == inFlight_.end() || entry->second.terminalSent) return;
    entry->second.terminalSent = true;
    entry->second.task.cancel();
    // The router hears of it in a task of its own, so serving goes on meanwhile; the panel's answer
    // follows once the router knows, so whatever the panel does next finds the request stopping.
    // No captures: everything the task uses comes in as its arguments.
    auto notify = [](std::shared_ptr<PanelDaemonServer> self, RequestKey key) -> asio::awaitable<void> {
        try {
            auto cancelling = self->router_->cancel(key.request);
            co_await std::move(cancelling);
        } catch (const std::exception&) {
            // the panel is answered all the same
        }
        try {
            co_await self->onStrand([&self, key] {
                if (const ConnectionPtr open = self->openConnection(key.connection))
                    self->sendError(open, key.request, ErrorCode::cancelled, requestCancelledMessage);
            });
        } catch (const std::exception&) {
            // stopped meanwhile: the connection is gone
        }
    };
    startTask(notify(shared_from_this(), RequestKey{connection->id, requestId}), "panel request cancel");
}

void PanelDaemonServer::requestShutdown(const ConnectionPtr& connection) {
    connection->shutdownPending = true;
    startTask(awaitShutdown(shared_from_this(), connection), "panel shutdown");
}

asio::awaitable<void> PanelDaemonServer::awaitShutdown(std::shared_ptr<PanelDaemonServer> self,
                                                       ConnectionPtr connection) {
    co_await self->router_->shutdownWhenIdle();
    co_await self->onStrand([&self, &connection] {
        self->stopping_ = true;
        connection->closeAfterFlush = true;
        self->closeIfFlushed(connection);
        self->reviewDraining();
    });
}

// MARK: state

asio::awaitable<void> PanelDaemonServer::attachPublisherIfNeeded() {
    auto self = shared_from_this();
    const bool attach = co_await onStrand([this] { return !std::exchange(publisherAttached_, true); });
    if (!attach || !publishingRouter_) co_return;
    std::weak_ptr<PanelDaemonServer> weak = self;
    PanelStatePublisher publisher([weak](Bytes payload) { return publishIfAlive(weak, std::move(payload)); });
    co_await publishingRouter_->attachStatePublisher(std::move(publisher));
}

asio::awaitable<void> PanelDaemonServer::publishIfAlive(std::weak_ptr<PanelDaemonServer> server,
                                                        Bytes payload) {
    if (auto alive = server.lock()) co_await alive->publishState(std::move(payload));
}

asio::awaitable<void> PanelDaemonServer::publishState(Bytes payload) {
    auto self = shared_from_this();
    co_await onStrand([this, &payload] { publishStateNow(payload); });
}

void PanelDaemonServer::publishStateNow(const Bytes& payload) {
    if (stopped_) return;
    const PanelFrameFlags flags =
        payload.empty() ? PanelFrameFlags{} : PanelFrameFlags::hasPayload | PanelFrameFlags::payloadPlist;
    const PanelFrame frame(PanelOpcode::state, 0, payload, flags);
    for (const auto& connection : std::vector(connections_))
        if (connection->handshakeComplete && connection->subscribedToState && !connection->isClosed)
            send(connection, frame);
}

} // namespace quillon
