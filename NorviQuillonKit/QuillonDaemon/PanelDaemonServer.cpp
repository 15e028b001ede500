#include "NorviQuillonKit/QuillonDaemon/PanelDaemonServer.h"

#include "NorviQuillonKit/QuillonDaemon/PanelStatePublishingRouter.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelHello.h"
#include "NorviQuillonKit/QuillonWire/PanelHelloAck.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/Isolated.h"

#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <system_error>
#include <unistd.h>

namespace quillon {

namespace ErrorCode = PanelDaemonErrorCode;

namespace {

constexpr std::string_view requestCancelledMessage = "The request was cancelled.";

bool isAbortError(const std::system_error& e) {
    return e.code() == asio::error::operation_aborted;
}

template <class F> auto invokeOnStrand(F f) -> asio::awaitable<std::invoke_result_t<F&>> {
    co_return f();
}

} // namespace

struct PanelDaemonServer::Connection {
    Connection(std::uint64_t id, std::unique_ptr<UnixSocketConnection> socket)
        : id(id), socket(std::move(socket)) {}

    const std::uint64_t id;
    const std::unique_ptr<UnixSocketConnection> socket;
    bool handshakeComplete = false;
    PanelCapabilities negotiated;
    bool subscribedToState = false;
    bool closeAfterFlush = false; // nothing more is read or handled; dropped once its queue is written
    bool shutdownPending = false; // its shutdown request waits for the router; nothing more is read
    bool isClosed = false;
};

std::shared_ptr<PanelDaemonServer> PanelDaemonServer::make(kadro::Executor executor, const PanelPaths& paths,
                                                           PanelDaemonConfiguration configuration,
                                                           std::shared_ptr<PanelDaemonRouter> router) {
    auto listener = std::make_unique<UnixSocketListener>(paths, ::getuid(), configuration.maximumQueuedBytes);
    return std::shared_ptr<PanelDaemonServer>(new PanelDaemonServer(
        std::move(executor), std::move(listener), std::move(configuration), std::move(router)));
}

PanelDaemonServer::PanelDaemonServer(kadro::Executor executor, std::unique_ptr<UnixSocketListener> listener,
                                     PanelDaemonConfiguration configuration,
                                     std::shared_ptr<PanelDaemonRouter> router)
    : strand_(asio::make_strand(executor)), configuration_(std::move(configuration)),
      router_(std::move(router)), publishingRouter_(dynamic_cast<PanelStatePublishingRouter*>(router_.get())),
      expectedUID_(::getuid()), listener_(std::move(listener)), tasks_(executor),
      socketURL_(listener_->socketURL()), pollClock_(kadro::ContinuousClock::shared()) {}

PanelDaemonServer::~PanelDaemonServer() = default;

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

// MARK: loop and lifecycle

asio::awaitable<void> PanelDaemonServer::run() {
    auto self = shared_from_this();
    auto loop = serveLoop();
    co_await kadro::cooperative(std::move(loop));
    // Requests of dropped connections were cancelled; their tasks end before the loop returns.
    auto ended = tasks_.join();
    co_await kadro::cooperative(std::move(ended));
}

asio::awaitable<void> PanelDaemonServer::serveLoop() {
    co_await attachPublisherIfNeeded();
    auto cancelled = []() -> asio::awaitable<bool> {
        co_return kadro::isCancelled(co_await asio::this_coro::cancellation_state);
    };
    while (!co_await isStopped()) {
        co_await tick();
        if (co_await isStopped()) break;
        co_await pollClock_->sleep(PanelDaemonConfiguration::idlePollInterval);
        // A cancelled sleep ends at once: rather than ticking without a pause, the loop stops.
        if (co_await cancelled()) {
            co_await stop();
            break;
        }
    }
}

asio::awaitable<void> PanelDaemonServer::tick() {
    auto self = shared_from_this();
    co_await onStrand([this] { tickNow(); });
}

asio::awaitable<void> PanelDaemonServer::stop() {
    auto self = shared_from_this();
    co_await onStrand([this] { stopNow(); });
}

asio::awaitable<void> PanelDaemonServer::drain() {
    auto self = shared_from_this();
    co_await onStrand([this] { stopping_ = true; });
}

asio::awaitable<std::size_t> PanelDaemonServer::inFlightCount() {
    auto self = shared_from_this();
    co_return co_await onStrand([this] { return inFlight_.size(); });
}

asio::awaitable<std::size_t> PanelDaemonServer::connectionCount() {
    auto self = shared_from_this();
    co_return co_await onStrand([this] { return connections_.size(); });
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
    if (listener_) listener_->close();
    listener_.reset();
}

void PanelDaemonServer::tickNow() {
    if (stopped_) return;
    if (stopping_)
        markDrainedConnectionsForClose();
    else if (listener_)
        acceptConnections();
    for (const auto& connection : std::vector(connections_))
        serveConnection(connection);
    if (stopping_ && inFlight_.empty() && connections_.empty()) stopNow();
}

void PanelDaemonServer::markDrainedConnectionsForClose() {
    for (const auto& connection : connections_)
        if (!hasRequestInFlight(connection->id)) connection->closeAfterFlush = true;
}

// MARK: connections

void PanelDaemonServer::acceptConnections() {
    while (static_cast<std::int64_t>(connections_.size()) < configuration_.maximumConnections) {
        try {
            auto socket = listener_->accept();
            if (!socket) return;
            connections_.push_back(std::make_shared<Connection>(nextConnectionID_++, std::move(socket)));
        } catch (const QuillonDaemonError& e) {
            // A peer of another user was refused and closed; the next one may be ours.
            if (e.kind() != QuillonDaemonError::Case::peerRejected) return;
        }
    }
}

void PanelDaemonServer::serveConnection(const ConnectionPtr& connection) {
    if (connection->isClosed) return;
    if (shouldRead(*connection)) {
        std::vector<PanelFrame> frames;
        try {
            frames = connection->socket->readFrames();
        } catch (const std::exception&) {
            drop(connection);
            return;
        }
        for (auto& frame : frames) {
            handle(std::move(frame), connection);
            if (connection->isClosed) return;
            if (connection->closeAfterFlush || connection->shutdownPending) break;
        }
    }
    try {
        connection->socket->flush();
    } catch (const std::exception&) {
        drop(connection);
        return;
    }
    if (connection->closeAfterFlush && !connection->socket->hasPendingWrites()) drop(connection);
}

bool PanelDaemonServer::shouldRead(const Connection& connection) const {
    if (connection.closeAfterFlush || connection.shutdownPending) return false;
    if (static_cast<std::int64_t>(inFlight_.size()) < configuration_.maximumInFlightRequests) return true;
    if (!connection.handshakeComplete) return true;
    // At the limit only connections with work in flight are read, for their cancel, ping and shutdown.
    return hasRequestInFlight(connection.id);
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
    if (!connection->handshakeComplete) return handleHandshake(frame, connection);
    const PanelOpcode opcode = frame.opcode;
    if (opcode == PanelOpcode::hello) {
        sendError(connection, frame.requestId, ErrorCode::unexpectedHello,
                  "The handshake has already completed on this connection.");
        connection->closeAfterFlush = true;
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

void PanelDaemonServer::handleHandshake(const PanelFrame& frame, const ConnectionPtr& connection) {
    auto refuse = [&](std::string_view code, std::string_view message) {
        sendError(connection, frame.requestId, code, message);
        connection->closeAfterFlush = true;
    };
    if (frame.opcode != PanelOpcode::hello)
        return refuse(ErrorCode::handshakeRequired, "HELLO must be the first frame on a connection.");
    std::optional<PanelHello> hello;
    try {
        hello = PanelCodec::decode<PanelHello>(frame.payload);
    } catch (const std::exception&) {
        return refuse(ErrorCode::invalidHello, "The HELLO body could not be decoded.");
    }
    const PanelPeerCredentials& peer = connection->socket->peer();
    if (peer.userIdentifier != expectedUID_ || peer.processIdentifier != hello->processIdentifier)
        return refuse(ErrorCode::peerMismatch, "The HELLO credentials do not match the socket peer.");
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

void PanelDaemonServer::send(const ConnectionPtr& connection, PanelFrame frame) {
    try {
        connection->socket->enqueue(std::move(frame));
    } catch (const std::exception&) {
        drop(connection);
    }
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

void PanelDaemonServer::drop(const ConnectionPtr& connection) {
    if (connection->isClosed) return;
    connection->isClosed = true;
    std::erase(connections_, connection);
    connection->socket->close();
    // Its requests end quietly: they stay counted until their tasks have ended.
    for (auto& [key, entry] : inFlight_) {
        if (key.connection != connection->id) continue;
        entry.terminalSent = true;
        entry.task.cancel();
    }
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
    // Spawning may start a task at once on this thread; the post lets the caller's tick finish first,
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
        auto call = self->router_->route(frame.opcode, frame.requestId, std::move(frame.payload),
                                         std::move(progress));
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
    co_await self->onStrand([&self, key, &outcome] { self->finishNow(key, std::move(outcome)); });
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
    sendError(connection, requestId, ErrorCode::cancelled, requestCancelledMessage);
    entry->second.task.cancel();
    // The router hears of it in a task of its own, so the tick goes on serving meanwhile.
    auto notify = [](std::shared_ptr<PanelDaemonRouter> router, std::uint64_t id) -> asio::awaitable<void> {
        co_await router->cancel(id);
    };
    startTask(notify(router_, requestId), "panel request cancel");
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
