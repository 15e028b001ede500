/*
 * Accepts panels on a Unix socket, performs the handshake, passes their requests to the router and
 * writes the answers back. Connections, the request table and the stop flags belong to one strand;
 * router calls run in tasks outside it, which hop back through onStrand to touch that state. One
 * reader per connection turns input into frames, and each application request becomes a task whose
 * outcome returns to the connection by id, since the connection may be gone by then. A refused
 * connection gets its error written before it closes, while drop closes at once and cancels its
 * requests. Draining lets running requests finish and ends in stopNow, which takes effect once.
 */
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonServer.h"

#include "NorviQuillonKit/QuillonDaemon/PanelStatePublishingRouter.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelHello.h"
#include "NorviQuillonKit/QuillonWire/PanelHelloAck.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/RunOn.h"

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

constexpr std::string_view connectionLimitMessage = "The daemon is serving as many connections as it allows.";

// The callable is a by-value parameter and so lives in the coroutine frame until the strand has
// run it.
template <class F> auto invokeOnStrand(F f) -> asio::awaitable<std::invoke_result_t<F&>> {
    co_return f();
}

// Waits on a timer or a descriptor without throwing; the wait's error, if any.
template <class Waitable, class... Arguments>
asio::awaitable<std::error_code> waitOn(Waitable& waitable, Arguments... arguments) {
    // Named, not a temporary in the co_await: GCC 12 destroys such temporaries twice.
    auto wait = waitable.async_wait(arguments..., asio::experimental::as_tuple(asio::use_awaitable));
    // The error arrives as a value, so a timer cancelled on purpose, the way readers are woken
    // here, is an ordinary result to the caller.
    auto [error] = co_await std::move(wait);
    co_return error;
}

constexpr auto readable = asio::posix::stream_descriptor::wait_read;
constexpr auto writable = asio::posix::stream_descriptor::wait_write;

} // namespace

std::shared_ptr<PanelDaemonServer> PanelDaemonServer::make(kadro::Executor executor, const PanelPaths& paths,
                                                           PanelDaemonConfiguration configuration,
                                                           std::shared_ptr<PanelDaemonRouter> router,
                                                           std::shared_ptr<kadro::Clock> clock) {
    // Created before the server, so a listener that throws leaves no half-made server behind.
    auto listener = std::make_unique<UnixSocketListener>(paths, ::getuid(), configuration.maximumQueuedBytes);
    return std::shared_ptr<PanelDaemonServer>(new PanelDaemonServer(std::move(executor), std::move(listener),
                                                                    std::move(configuration),
                                                                    std::move(router), std::move(clock)));
}

// admission_ is given references to configuration_ and connections_, not copies, so it sees each
// change of the list. publishingRouter_ is the same object as router_, or null when that router
// does not publish state.
PanelDaemonServer::PanelDaemonServer(kadro::Executor executor, std::unique_ptr<UnixSocketListener> listener,
                                     PanelDaemonConfiguration configuration,
                                     std::shared_ptr<PanelDaemonRouter> router,
                                     std::shared_ptr<kadro::Clock> clock)
    : strand_(asio::make_strand(executor)), configuration_(std::move(configuration)),
      router_(std::move(router)), publishingRouter_(dynamic_cast<PanelStatePublishingRouter*>(router_.get())),
      expectedUID_(::getuid()), listener_(std::move(listener)), admission_(configuration_, connections_),
      requests_(configuration_.maximumInFlightRequests), listenerWait_(strand_), stoppedSignal_(strand_),
      tasks_(executor), socketURL_(listener_->socketURL()), clock_(std::move(clock)) {}

PanelDaemonServer::~PanelDaemonServer() {
    // The descriptor belongs to listener_; release gives it up without closing it, whereas the
    // wait object's own destructor would close it a second time.
    if (listenerWait_.is_open()) listenerWait_.release();
}

// Runs `f` on the strand; the caller resumes on its own executor with the result.
template <class F> auto PanelDaemonServer::onStrand(F f) -> asio::awaitable<std::invoke_result_t<F&>> {
    auto body = invokeOnStrand(std::move(f));
    co_return co_await kadro::isolated(strand_, std::move(body));
}

// State subscription follows the kind of router and overrides the configuration both ways:
// configured with a plain router it is taken out, left out with a publishing router it is put in.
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
    // The publisher is attached before serving starts, so no panel can subscribe before the router
    // is able to publish.
    co_await attachPublisherIfNeeded();
    co_await onStrand([this] { startServing(); });
    auto served = kadro::isolated(strand_, untilStopped());
    co_await kadro::cooperative(std::move(served));
    // Requests of dropped connections were cancelled; their tasks end before this returns.
    auto ended = tasks_.join();
    co_await kadro::cooperative(std::move(ended));
}

void PanelDaemonServer::startServing() {
    // A second call changes nothing, and after a stop nothing is started; run then passes through
    // untilStopped at once.
    if (serving_ || stopped_) return;
    serving_ = true;
    listenerWait_.assign(listener_->nativeHandle());
    startOnStrand(acceptLoop(shared_from_this()), "panel accept");
    // The handle is kept because claimInput replaces this loop and stopNow cancels it.
    deadlines_ = startTask(deadlineLoop(shared_from_this()), "panel deadlines");
}

// On the strand until the server stops; a cancelled wait stops it.
asio::awaitable<void> PanelDaemonServer::untilStopped() {
    while (!stopped_) {
        // The timer never expires by itself: stopNow cancels it as a signal, and the loop trusts
        // the stopped_ flag rather than the wake-up.
        stoppedSignal_.expires_at(asio::steady_timer::time_point::max());
        auto signalled = waitOn(stoppedSignal_);
        co_await std::move(signalled);
        if (!stopped_ && kadro::isCancelled(co_await asio::this_coro::cancellation_state)) stopNow();
    }
}

// The whole body runs on the strand, so between two co_awaits it may read and change server state
// directly; a plain startTask body has to use onStrand.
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

// Returns once draining has begun, not once it has ended. With a request still running the server
// stops later, from the review that follows the request's end.
asio::awaitable<void> PanelDaemonServer::drain() {
    auto self = shared_from_this();
    co_await onStrand([this] {
        stopping_ = true;
        reviewDraining();
    });
}

// Includes requests of dropped connections whose tasks have not ended yet.
asio::awaitable<std::size_t> PanelDaemonServer::inFlightCount() {
    auto self = shared_from_this();
    co_return co_await onStrand([this] { return requests_.size(); });
}

asio::awaitable<std::size_t> PanelDaemonServer::connectionCount() {
    auto self = shared_from_this();
    // Lingering connections are a subset of the list, so the unsigned subtraction cannot wrap:
    // five in the list with two lingering gives 3.
    co_return co_await onStrand([this] { return connections_.size() - admission_.lingeringCount(); });
}

asio::awaitable<bool> PanelDaemonServer::isStopped() {
    auto self = shared_from_this();
    co_return co_await onStrand([this] { return stopped_; });
}

asio::awaitable<bool> PanelDaemonServer::isReadSuspended() {
    auto self = shared_from_this();
    co_return co_await onStrand([this] { return requests_.atLimit(); });
}

void PanelDaemonServer::stopNow() {
    if (stopped_) return;
    // Set before the drops below: drop reads stopped_ and then no longer tells the router about
    // closed connections.
    stopping_ = stopped_ = true;
    // Iterates over a copy, because drop erases from connections_.
    for (const auto& connection : std::vector(connections_))
        drop(connection);
    // The wait object lets go of the descriptor before the listener closes it; this also ends the
    // accept loop's wait with operation_aborted.
    if (listenerWait_.is_open()) listenerWait_.release();
    if (listener_) listener_->close();
    listener_.reset();
    deadlines_.cancel();
    // Wakes untilStopped, so that run can go on to join the tasks.
    stoppedSignal_.cancel();
}

// Once draining: connections without requests close once written, and the server stops when none is left.
void PanelDaemonServer::reviewDraining() {
    if (!stopping_ || stopped_) return;
    for (const auto& connection : std::vector(connections_)) {
        // Already refused and with no request to wait for, so its linger is cut short rather than
        // holding up the stop.
        if (connection->lingersUntil) {
            drop(connection);
            continue;
        }
        // Left open so that the request can still be answered; the review after the request ends
        // comes back to this connection.
        if (requests_.hasRequestOf(connection->id)) continue;
        connection->closeAfterFlush = true;
        closeIfFlushed(connection);
    }
    // Both must be empty: the requests of a dropped connection outlive it until their tasks end,
    // and the server waits for them.
    if (requests_.empty() && connections_.empty()) stopNow();
}

// MARK: connections

asio::awaitable<void> PanelDaemonServer::acceptLoop(std::shared_ptr<PanelDaemonServer> self) {
    asio::steady_timer pause(self->strand_);
    while (!self->stopping_) {
        // Accepts before it waits, so peers that queued up before serving began are taken at once.
        self->acceptConnections();
        if (self->stopping_ || !self->listenerWait_.is_open()) break;
        auto accepting = waitOn(self->listenerWait_, readable);
        const std::error_code error = co_await std::move(accepting);
        // Releasing the descriptor in stopNow ends the wait this way, so it means the end and not
        // a failure to retry.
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
    // Takes peers until accept has none left; one readiness event may stand for several of them.
    for (;;) {
        std::unique_ptr<UnixSocketConnection> socket;
        try {
            socket = listener_->accept();
        } catch (const QuillonDaemonError& e) {
            // A peer of another user was refused and closed; the next one may be ours.
            if (e.kind() != QuillonDaemonError::Case::peerRejected) return;
            if (e.peer()) foreignPeers_.refused(*e.peer(), clock_->now());
            continue;
        }
        if (!socket) return;
        if (admission_.atConnectionLimit() && !makeRoomForPanel()) {
            // The newcomer is admitted only to carry its refusal, since writing the error and
            // lingering need a connection. Request id 0 is used because no frame has been read
            // from it.
            refuseFrame(admit(std::move(socket)), 0, ErrorCode::connectionLimit, connectionLimitMessage);
            continue;
        }
        // Unlike above, the newcomer is admitted even if nobody can give way. With a limit of 4, a
        // fifth connection without a HELLO pushes out one of the four.
        if (admission_.atHelloLimit()) makeRoomForHello();
        admit(std::move(socket));
    }
}

PanelDaemonServer::ConnectionPtr PanelDaemonServer::admit(std::unique_ptr<UnixSocketConnection> socket) {
    auto connection = std::make_shared<PanelServerConnection>(nextConnectionID_++, std::move(socket), strand_,
                                                              clock_->now());
    // Appending keeps the list in order of age, which the choice of who gives way and the granting
    // of claims depend on.
    connections_.push_back(connection);
    // The reader does not begin inside this call, so the caller can still refuse the connection
    // before its first read.
    startOnStrand(readLoop(shared_from_this(), connection), "panel connection");
    return connection;
}

// The limit counts connections that completed their HELLO; those still without one have a budget of
// the same size, in which the oldest gives way to a newcomer.
void PanelDaemonServer::makeRoomForHello() {
    if (const ConnectionPtr chosen = admission_.helloGivingWay())
        refuseFrame(chosen, 0, ErrorCode::connectionLimit, connectionLimitMessage);
}

// False means that no established connection is stalled, and the one asking for room has to be
// refused.
bool PanelDaemonServer::makeRoomForPanel() {
    const ConnectionPtr stalled = admission_.panelGivingWay(clock_->now());
    if (!stalled) return false;
    refuseFrame(stalled, 0, ErrorCode::frameTimeout, "A frame stalled while other panels waited.");
    return true;
}

asio::awaitable<void> PanelDaemonServer::readLoop(std::shared_ptr<PanelDaemonServer> self,
                                                  ConnectionPtr connection) {
    while (!connection->isClosed && !connection->shutdownPending) {
        // Refused or finishing connections are sorted out first, so that none of their input
        // reaches serveInput. Without a linger the reader just ends, and whoever flushes the last
        // bytes closes the connection.
        if (connection->closeAfterFlush) {
            if (!connection->lingersUntil) break;
            // Refused, lingering: what the peer still sends is dropped.
            auto waiting = waitOn(connection->wait, readable);
            if (co_await std::move(waiting)) break;
            if (!connection->isClosed && !connection->socket->discardInput()) self->drop(connection);
            continue;
        }
        if (!self->shouldRead(*connection)) {
            // The flag tells others that cancelling `wake` will reach a waiting reader. The timer
            // has no real expiry, so only such a cancel resumes it, and the loop then decides
            // afresh whether to read.
            connection->readerParked = true;
            connection->wake.expires_at(asio::steady_timer::time_point::max());
            auto parked = waitOn(connection->wake);
            co_await std::move(parked);
            connection->readerParked = false;
            continue;
        }
        // Input already known to be there is served without waiting for the descriptor first.
        if (!connection->socket->hasUnreadInput()) {
            auto waiting = waitOn(connection->wait, readable);
            if (co_await std::move(waiting)) break;
            // The state may have changed while waiting.
            if (connection->isClosed || !self->shouldRead(*connection)) continue;
        }
        auto served = self->serveInput(connection);
        co_await std::move(served);
        // While draining, a connection whose input started no request is closed here.
        self->reviewDraining();
        // A connection with more to read lets the others have their turn first.
        if (connection->socket->hasUnreadInput())
            co_await asio::post(co_await asio::this_coro::executor, asio::use_awaitable);
    }
}

asio::awaitable<void> PanelDaemonServer::serveInput(ConnectionPtr connection) {
    // The clock is read once, so all the input taken in this turn carries the same time.
    PanelServerConnection::Input input = connection->read(clock_->now());
    if (input.invalidFrame)
        co_return refuseFrame(connection, 0, ErrorCode::invalidFrame, *input.invalidFrame);
    if (input.failed) co_return drop(connection);
    // The handshake flag is looked at for each frame, so a HELLO and the first request may arrive
    // in one read: the HELLO completes the handshake and the next frame goes to handle.
    for (auto& frame : input.frames) {
        if (connection->handshakeComplete) {
            handle(std::move(frame), connection);
        } else {
            auto handshake = handleHandshake(std::move(frame), connection);
            co_await std::move(handshake);
        }
        // Frames behind a refused one or behind a shutdown request are discarded unhandled.
        if (connection->isEnding() || connection->shutdownPending) break;
    }
    // Catches an oversized HELLO that is still incomplete, without waiting for the rest of it; a
    // whole one is measured in handleHandshake.
    if (!connection->isEnding() && connection->holdsMoreThanAHello())
        refuseFrame(connection, 0, ErrorCode::invalidHello, "The HELLO body is too large.");
    if (!connection->isEnding()) claimInput(connection, !input.frames.empty());
    closeIfFlushed(connection);
}

// MARK: the budget of incomplete frames

void PanelDaemonServer::claimInput(const ConnectionPtr& connection, bool framesCompleted) {
    if (!admission_.claim(*connection, framesCompleted, clock_->now())) return;
    // Refusing a stalled holder releases its bytes and may grant this very claim, which is why
    // awaitsBudget is read again below.
    evictStalledClaims();
    // The deadline timer now also watches the granted claims for a stall.
    if (connection->awaitsBudget && !stopped_) {
        // The running loop may be asleep until a time computed before this claim began to wait, so
        // it is replaced by one that computes its wait anew.
        deadlines_.cancel();
        deadlines_ = startTask(deadlineLoop(shared_from_this()), "panel deadlines");
    }
}

void PanelDaemonServer::evictStalledClaims() {
    if (stopped_) return;
    // The list returned is separate from connections_, so refusing, which may drop a connection,
    // does not disturb the iteration.
    for (const auto& connection : admission_.stalledClaims(clock_->now()))
        refuseFrame(connection, 0, ErrorCode::frameTimeout, "A frame stalled while other panels waited.");
}

bool PanelDaemonServer::shouldRead(const PanelServerConnection& connection) const {
    const bool atLimit = requests_.atLimit();
    // Whether the connection has requests matters only at the limit, so the table is searched only
    // then.
    return admission_.shouldRead(connection, atLimit, atLimit && requests_.hasRequestOf(connection.id));
}

// Cancelling the timer only makes each reader ask shouldRead again; one that still may not read
// parks once more.
void PanelDaemonServer::wakeParkedReaders() {
    for (const auto& connection : connections_)
        if (connection->readerParked) connection->wake.cancel();
}

// Tasks hold a connection's id across their waits and look it up here when they return; null means
// it closed in the meantime.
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
        // Later publications now reach this connection. The empty result only confirms the
        // subscription; the current state is not sent from here.
        connection->subscribedToState = true;
        send(connection, PanelFrame(PanelOpcode::result, frame.requestId));
    } else if (opcode == PanelOpcode::cancel) {
        if (hasCapability(frame, connection, PanelCapabilities::cancellation))
            cancelRequest(frame.requestId, connection);
    } else if (opcode == PanelOpcode::shutdown) {
        if (hasCapability(frame, connection, PanelCapabilities::gracefulShutdown))
            requestShutdown(connection);
    } else if (opcode == PanelOpcode::ping) {
        // Answered on the spot without the router or the request table, so running requests do not
        // delay it.
        send(connection, PanelCodec::frame(PanelOpcode::pong, frame.requestId));
    } else {
        // Whatever has no meaning to the server itself goes to the router, including opcodes that
        // no handler knows.
        route(std::move(frame), connection);
    }
}

// A missing capability costs only the one operation: the error is sent and the connection stays
// open, unlike after refuseFrame.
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
    // A body of exactly 65536 bytes is still decoded; one of 65537 is refused.
    if (frame.payload.size() > PanelDaemonConfiguration::maximumHelloLength)
        co_return refuseFrame(connection, frame.requestId, ErrorCode::invalidHello,
                              "The HELLO body is too large.");
    // Set before the wait, so that helloGivingWay passes over this connection while its HELLO is
    // being decoded.
    connection->helloArrived = true;
    auto decode = [payload = std::move(frame.payload)]() -> std::optional<PanelHello> {
        // A failed decode becomes an empty result, which completeHandshake turns into a refusal
        // the peer can read.
        try {
            return PanelCodec::decode<PanelHello>(payload);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    auto decoding = kadro::runOn(decoder_, std::move(decode));
    const std::optional<PanelHello> hello = co_await std::move(decoding);
    // The strand served others during the decoding, and one of them may have dropped or refused
    // this connection.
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
    // The socket's view of the peer is compared with this process's own user and with the process
    // id the HELLO states, so a HELLO that names another process is refused.
    if (peer.userIdentifier != expectedUID_ || peer.processIdentifier != hello->processIdentifier)
        return refuse(ErrorCode::peerMismatch, "The HELLO credentials do not match the socket peer.");
    // Checked again because places are taken at the HELLO, not at accept. With a limit of 4 and
    // three established, two newcomers can both be accepted, but only the first to finish takes
    // the last place.
    if (admission_.atConnectionLimit() && !makeRoomForPanel())
        return refuse(ErrorCode::connectionLimit, connectionLimitMessage);
    PanelCapabilities negotiated;
    try {
        negotiated = hello->negotiate(advertisedCapabilities(), PanelCapabilities());
    } catch (const std::exception&) {
        return refuse(ErrorCode::invalidHello, "The HELLO could not be negotiated with this daemon.");
    }
    // The acknowledgement is built before the connection's state changes, so a failure here drops
    // it while it is not yet established.
    PanelFrame ack;
    try {
        ack = PanelCodec::frame(PanelOpcode::helloAck, frame.requestId,
                                PanelHelloAck{negotiated, configuration_.daemonBuild});
    } catch (const std::exception&) {
        return drop(connection);
    }
    // Both are set before the send: if the send has to drop the connection, drop sees a completed
    // handshake and tells the router that it closed.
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
    // Sending the error may itself have dropped the connection, and an earlier refusal may have
    // set the rest up already.
    if (connection->isClosed || connection->closeAfterFlush) return;
    connection->closeAfterFlush = true;
    // The unfinished frame will not be read on, so its bytes go to waiting connections now rather
    // than when the connection closes.
    admission_.release(*connection, clock_->now());
    if (!connection->handshakeComplete && admission_.mayLinger())
        connection->lingersUntil = clock_->now() + PanelDaemonConfiguration::refusalLinger;
    closeIfFlushed(connection);
}

void PanelDaemonServer::send(const ConnectionPtr& connection, PanelFrame frame) {
    if (connection->writesFailed) return;
    try {
        // A frame that cannot be queued ends the connection instead of being left out of the
        // stream without notice.
        connection->socket->enqueue(std::move(frame));
    } catch (const std::exception&) {
        return drop(connection);
    }
    flush(connection);
}

// Writes what the socket takes now; the rest waits for writability in a task of its own. A peer that
// closed may have written frames just before (a shutdown request, say): they are still read and handled,
// and the reader drops the connection when its input ends. Nothing more is written.
void PanelDaemonServer::flush(const ConnectionPtr& connection) {
    // At most one writer waits for each connection; frames queued meanwhile are written by it, in
    // queue order.
    if (connection->isClosed || connection->writerWaiting || connection->writesFailed) return;
    if (!connection->write()) return closeIfFlushed(connection);
    if (!connection->socket->hasPendingWrites()) return;
    // Set here and not in the task, which starts later: another send before then would otherwise
    // start a second writer.
    connection->writerWaiting = true;
    startOnStrand(writeLoop(shared_from_this(), connection), "panel connection writer");
}

asio::awaitable<void> PanelDaemonServer::writeLoop(std::shared_ptr<PanelDaemonServer> self,
                                                   ConnectionPtr connection) {
    while (!connection->isClosed && connection->socket->hasPendingWrites()) {
        auto waiting = waitOn(connection->wait, writable);
        const std::error_code error = co_await std::move(waiting);
        if (error || connection->isClosed) break;
        if (!connection->write()) self->closeIfFlushed(connection);
    }
    // Nothing suspends between the loop's last check and this line, so a frame queued afterwards
    // finds the flag cleared and starts a new writer.
    connection->writerWaiting = false;
    // A connection marked to close was waiting for these last bytes.
    self->closeIfFlushed(connection);
    self->reviewDraining();
}

void PanelDaemonServer::sendError(const ConnectionPtr& connection, std::uint64_t requestId,
                                  std::string_view code, std::string_view message) {
    // A reply that cannot be built is not sent.
    if (auto frame = PanelRequestOutcome::errorFrame(requestId, code, message))
        send(connection, std::move(*frame));
}

void PanelDaemonServer::closeIfFlushed(const ConnectionPtr& connection) {
    // Called after each step that may have been the last one missing; it does nothing until the
    // connection is marked to close and its queue is empty.
    if (!connection->closeAfterFlush || connection->isClosed || connection->socket->hasPendingWrites()) return;
    if (!connection->lingersUntil) return drop(connection);
    // The exchange lets only the first call shut the output, as several paths come here during a
    // linger. The input stays open for what the peer still sends.
    if (!std::exchange(connection->outputShut, true)) connection->socket->shutdownOutput();
}

void PanelDaemonServer::drop(const ConnectionPtr& connection) {
    if (connection->isClosed) return;
    // Set first, so that repeated calls return above and the loops woken below find the connection
    // closed and end.
    connection->isClosed = true;
    // Erased before the claim is released, so that the granting of waiting claims no longer meets
    // this connection. `connection` must not refer to an element of connections_ itself, which is
    // why callers loop over copies.
    std::erase(connections_, connection);
    admission_.release(*connection, clock_->now());
    connection->releaseWait();
    // A parked reader waits on this timer alone and would otherwise never resume to see that the
    // connection is closed.
    connection->wake.cancel();
    connection->socket->close();
    // Its requests end quietly: they stay counted until their tasks have ended.
    requests_.cancelAllOf(connection->id);
    // The router hears only of connections whose handshake completed, and of none after the stop.
    if (!connection->handshakeComplete || stopped_) return;
    // When requests are still running, the notice is left to finishNow, which sends it as the last
    // of them ends; the router thus hears of the close after the requests.
    if (!requests_.noteClosed(connection->id)) tellClosed(connection->id);
}

void PanelDaemonServer::tellClosed(std::uint64_t connectionId) {
    startTask(notifyClosed(shared_from_this(), connectionId), "panel connection closed");
}

asio::awaitable<void> PanelDaemonServer::notifyClosed(std::shared_ptr<PanelDaemonServer> self,
                                                      std::uint64_t connectionId) {
    try {
        auto telling = self->router_->connectionClosed(connectionId);
        co_await std::move(telling);
    } catch (const std::exception&) {
        // the connection is gone all the same
    }
}

// MARK: deadlines

asio::awaitable<void> PanelDaemonServer::deadlineLoop(std::shared_ptr<PanelDaemonServer> self) {
    for (;;) {
        // Computed on the strand, as it reads the connections, while the sleep itself runs outside
        // and holds nobody up.
        const auto wait = co_await self->onStrand([&self] { return self->nextDeadline(); });
        if (!wait) co_return;
        auto sleep = self->clock_->sleep(*wait);
        co_await std::move(sleep);
        // A loop that was replaced or stopped ends here without another check.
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
    // At 100 s with no connections this gives 110 s and so a wait of 10 s; a connection deadline
    // at 103 s shortens it to 3 s.
    kadro::Duration earliest = now + PanelDaemonConfiguration::helloDeadline;
    for (const auto& connection : connections_)
        if (const auto deadline = connection->nextDeadline()) earliest = std::min(earliest, *deadline);
    // Claims may turn stalled meanwhile.
    if (const auto claims = admission_.nextClaimCheck(now)) earliest = std::min(earliest, *claims);
    // A deadline already passed gives 1 ms, not zero or a negative wait, so the loop does not
    // spin.
    return std::max(earliest - now, kadro::Duration(std::chrono::milliseconds(1)));
}

void PanelDaemonServer::expireDeadlines() {
    if (stopped_) return;
    const kadro::Duration now = clock_->now();
    // A copy again, since both dropping and refusing may remove a connection from the list.
    for (const auto& connection : std::vector(connections_)) {
        if (connection->lingersUntil && now >= *connection->lingersUntil) drop(connection);
        if (connection->isEnding()) continue;
        const auto passed = connection->deadlinePassed(now);
        if (passed == PanelServerConnection::Deadline::hello)
            refuseFrame(connection, 0, ErrorCode::handshakeTimeout, "No HELLO arrived in time.");
        else if (passed == PanelServerConnection::Deadline::frame)
            refuseFrame(connection, 0, ErrorCode::frameTimeout, "A frame did not arrive whole in time.");
    }
    // Runs after the loop, so connections already refused there for a late frame are dealt with
    // first.
    evictStalledClaims();
    reviewDraining();
}

// MARK: requests

void PanelDaemonServer::route(PanelFrame frame, const ConnectionPtr& connection) {
    // A request the table turns down gets an error under its own id and leaves the connection
    // open.
    if (auto refusal = requests_.refusal(frame, connection->id))
        return sendError(connection, frame.requestId, refusal->first, refusal->second);
    const RequestKey key{connection->id, frame.requestId};
    const bool reportsProgress = connection->negotiated.contains(PanelCapabilities::progress);
    // The entry must exist before the task is started: finishNow looks the key up and sends
    // nothing when it is absent.
    requests_.open(key);
    // A request that ended already has left the table.
    requests_.attach(key, startTask(runRequest(shared_from_this(), key, std::move(frame), reportsProgress),
                                    "panel request"));
}

// The tasks the server starts all pass through here into tasks_, so the join in run waits for each
// of them.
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
    // Captures the server and the key but not the connection, so a router that holds on to the
    // callback keeps the server alive, while a closed connection is simply not found.
    PanelDaemonRouter::Progress progress = [self, key, reportsProgress](PanelProgress report) {
        return emitProgress(self, key, reportsProgress, std::move(report));
    };
    std::optional<PanelRequestOutcome> outcome;
    // The exception is carried out of the handler because co_await is not allowed inside a catch
    // block, and both endings share the strand step below.
    std::exception_ptr failure;
    try {
        // Named, not temporaries in the co_await: GCC 12 destroys such temporaries twice.
        auto call = self->router_->routeFrom(key.connection, frame.opcode, frame.requestId,
                                             std::move(frame.payload), std::move(progress));
        outcome = PanelRequestOutcome::result(co_await std::move(call));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) outcome = PanelRequestOutcome::failure(failure);
    co_await self->onStrand([&self, key, &outcome] {
        // The order matters: finishing frees the place in the table, the woken readers then find
        // it free, and the review sees the request gone and may stop the server.
        self->finishNow(key, std::move(*outcome));
        self->wakeParkedReaders();
        self->reviewDraining();
    });
}

asio::awaitable<void> PanelDaemonServer::emitProgress(std::shared_ptr<PanelDaemonServer> self, RequestKey key,
                                                      bool reportsProgress, PanelProgress progress) {
    // A panel that did not negotiate progress costs no hop to the strand; the router's report just
    // completes.
    if (!reportsProgress) co_return;
    co_await self->onStrand([&self, key, &progress] { self->emitNow(progress, key); });
}

void PanelDaemonServer::emitNow(const PanelProgress& progress, RequestKey key) {
    const ConnectionPtr connection = openConnection(key.connection);
    if (!connection) return;
    // The frame is built first, so the table is asked to admit only a report that can be sent.
    PanelFrame frame;
    try {
        frame = PanelCodec::frame(PanelOpcode::progress, key.request, progress);
    } catch (const std::exception&) {
        return;
    }
    if (requests_.admitsProgress(key, progress)) send(connection, std::move(frame));
}

void PanelDaemonServer::finishNow(RequestKey key, PanelRequestOutcome outcome) {
    const auto ended = requests_.end(key);
    if (!ended) return;
    // Comes before the returns below, because a closed connection has nobody to answer and yet the
    // router must be told that its last request ended.
    if (ended->lastOfClosed && !stopped_) tellClosed(key.connection);
    // A request that has been answered already gets no second final frame from its own outcome.
    if (ended->answered) return;
    const ConnectionPtr connection = openConnection(key.connection);
    if (!connection) return;
    if (auto frame = std::move(outcome).finalFrame(key.request)) send(connection, std::move(*frame));
}

void PanelDaemonServer::cancelRequest(std::uint64_t requestId, const ConnectionPtr& connection) {
    const RequestKey key{connection->id, requestId};
    // When the table has nothing to cancel under this key, the router is not told and no reply is
    // sent.
    if (!requests_.cancel(key)) return;
    startTask(tellCancelled(shared_from_this(), key), "panel request cancel");
}

// The router hears of it in a task of its own, so serving goes on meanwhile; the panel's answer
// follows once the router knows, so whatever the panel does next finds the request stopping.
asio::awaitable<void> PanelDaemonServer::tellCancelled(std::shared_ptr<PanelDaemonServer> self,
                                                       RequestKey key) {
    try {
        auto cancelling = self->router_->cancel(key.request);
        co_await std::move(cancelling);
    } catch (const std::exception&) {
        // the panel is answered all the same
    }
    try {
        co_await self->onStrand([&self, key] {
            // Looked up only now, because the connection may have closed while the router was busy
            // with the cancel.
            if (const ConnectionPtr open = self->openConnection(key.connection))
                self->sendError(open, key.request, ErrorCode::cancelled,
                                PanelRequestOutcome::cancelledMessage);
        });
    } catch (const std::exception&) {
        // stopped meanwhile: the connection is gone
    }
}

void PanelDaemonServer::requestShutdown(const ConnectionPtr& connection) {
    // Ends this connection's read loop: nothing it sends after the shutdown request is handled.
    connection->shutdownPending = true;
    startTask(awaitShutdown(shared_from_this(), connection), "panel shutdown");
}

asio::awaitable<void> PanelDaemonServer::awaitShutdown(std::shared_ptr<PanelDaemonServer> self,
                                                       ConnectionPtr connection) {
    // Awaited outside the strand, so other connections are served and may start requests until the
    // router returns.
    co_await self->router_->shutdownWhenIdle();
    co_await self->onStrand([&self, &connection] {
        // Draining begins only here. The panel that asked gets no result frame from this path; its
        // connection closes once what is queued has been written.
        self->stopping_ = true;
        connection->closeAfterFlush = true;
        self->closeIfFlushed(connection);
        self->reviewDraining();
    });
}

// MARK: state

asio::awaitable<void> PanelDaemonServer::attachPublisherIfNeeded() {
    auto self = shared_from_this();
    // Swapping the flag on the strand lets only one caller attach, even if run is called twice at
    // the same time.
    const bool attach = co_await onStrand([this] { return !std::exchange(publisherAttached_, true); });
    if (!attach || !publishingRouter_) co_return;
    // The server owns the router, and the router may keep the publisher; a strong pointer here
    // would tie the two into a cycle that is never freed.
    std::weak_ptr<PanelDaemonServer> weak = self;
    PanelStatePublisher publisher([weak](Bytes payload) { return publishIfAlive(weak, std::move(payload)); });
    co_await publishingRouter_->attachStatePublisher(std::move(publisher));
}

asio::awaitable<void> PanelDaemonServer::publishIfAlive(std::weak_ptr<PanelDaemonServer> server,
                                                        Bytes payload) {
    // The lock holds the server for the length of this one publication; once the server is gone, a
    // publication quietly does nothing.
    if (auto alive = server.lock()) co_await alive->publishState(std::move(payload));
}

asio::awaitable<void> PanelDaemonServer::publishState(Bytes payload) {
    auto self = shared_from_this();
    co_await onStrand([this, &payload] { publishStateNow(payload); });
}

void PanelDaemonServer::publishStateNow(const Bytes& payload) {
    if (stopped_) return;
    // An empty payload is sent as a bare frame without flags; any other is marked as present and
    // as a property list.
    const PanelFrameFlags flags =
        payload.empty() ? PanelFrameFlags{} : PanelFrameFlags::hasPayload | PanelFrameFlags::payloadPlist;
    // Request id 0, since a state frame answers no request.
    const PanelFrame frame(PanelOpcode::state, 0, payload, flags);
    // Iterates over a copy, because a send that fails drops its connection from the list.
    for (const auto& connection : std::vector(connections_))
        if (connection->handshakeComplete && connection->subscribedToState && !connection->isClosed)
            send(connection, frame);
}

} // namespace quillon
