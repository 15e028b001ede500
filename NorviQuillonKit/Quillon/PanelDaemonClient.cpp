#include "NorviQuillonKit/Quillon/PanelDaemonClient.h"

#include "NorviQuillonKit/Quillon/PanelUnixClientTransportFactory.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelHello.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Async/AsyncSemaphore.h"
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/WithTimeout.h"
#include "KadroShared/Core/Utils/LogChannel.h"

#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unistd.h>

namespace quillon {

using ClientError = QuillonError;
using RegistryError = QuillonWireError;
using Readiness = PanelClientTransport::Readiness;

namespace {

const kadro::LogChannel& clientLog() {
    static const kadro::LogChannel channel("daemon-client");
    return channel;
}

// One gate per daemon socket for the whole process: the clients of one socket start its daemon one at
// a time, each holding the gate until it is connected or has given up; `launches` counts the starts.
struct DaemonLaunchGate {
    kadro::AsyncSemaphore turn{1};
    std::atomic<std::uint64_t> launches{0};
};

std::shared_ptr<DaemonLaunchGate> daemonLaunchGate(const std::filesystem::path& socket) {
    static std::mutex guard;
    static std::map<std::filesystem::path, std::shared_ptr<DaemonLaunchGate>> gates;
    const std::lock_guard lock(guard);
    auto& gate = gates[socket.lexically_normal()];
    if (!gate) gate = std::make_shared<DaemonLaunchGate>();
    return gate;
}

void requireThat(bool condition, const char* message) {
    if (condition) return;
    std::fputs(message, stderr);
    std::fputs("\n", stderr);
    std::abort();
}

std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown failure";
    }
}

} // namespace

// Construction

PanelDaemonClient::Wiring PanelDaemonClient::standardWiring(const PanelPaths& paths,
                                                            std::shared_ptr<kadro::Clock> clock) {
    Wiring wiring;
    wiring.transports =
        std::make_shared<PanelUnixClientTransportFactory>(std::chrono::milliseconds(200), std::move(clock));
    wiring.productBundleIdentifier = PanelBundleIdentifier::make(paths.containerName);
    wiring.processIdentifier = static_cast<std::int32_t>(::getpid());
    wiring.expectedUserIdentifier = ::getuid();
    wiring.handshakeTimeout = std::chrono::seconds(2);
    return wiring;
}

std::shared_ptr<PanelDaemonClient>
PanelDaemonClient::make(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock, PanelPaths paths,
                        PanelCapabilities capabilities, std::shared_ptr<PanelHelperStarting> launcher,
                        std::int64_t maximumQueuedBytes, int maximumPendingRequests, int reconnectAttempts,
                        PanelReconnectBackoff backoff) {
    auto wiring = standardWiring(paths, clock);
    return make(std::move(executor), std::move(clock), std::move(paths), capabilities, std::move(launcher),
                maximumQueuedBytes, maximumPendingRequests, reconnectAttempts, std::move(backoff),
                std::move(wiring));
}

std::shared_ptr<PanelDaemonClient>
PanelDaemonClient::make(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock, PanelPaths paths,
                        PanelCapabilities capabilities, std::shared_ptr<PanelHelperStarting> launcher,
                        std::int64_t maximumQueuedBytes, int maximumPendingRequests, int reconnectAttempts,
                        PanelReconnectBackoff backoff, Wiring wiring) {
    requireThat(maximumQueuedBytes > 0, "PanelDaemonClient needs maximumQueuedBytes > 0");
    requireThat(maximumPendingRequests > 0, "PanelDaemonClient needs maximumPendingRequests > 0");
    requireThat(reconnectAttempts >= 0, "PanelDaemonClient needs reconnectAttempts >= 0");
    requireThat(launcher && wiring.transports && clock,
                "PanelDaemonClient needs a launcher, transports and a clock");
    Configuration configuration{std::move(paths),   capabilities,      std::move(launcher),
                                maximumQueuedBytes, reconnectAttempts, std::move(backoff),
                                std::move(wiring)};
    return std::shared_ptr<PanelDaemonClient>(new PanelDaemonClient(
        std::move(executor), std::move(clock), maximumPendingRequests, std::move(configuration)));
}

PanelDaemonClient::PanelDaemonClient(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock,
                                     int maximumPendingRequests, Configuration configuration)
    : executor_(executor), strand_(asio::make_strand(executor)), clock_(std::move(clock)),
      configuration_(std::move(configuration)),
      registry_(PanelRequestRegistry::make(executor, clock_, maximumPendingRequests)),
      progressInbox_(std::make_shared<PanelProgressInbox>()),
      pumpWake_(strand_, asio::steady_timer::time_point::max()) {}

// Live tasks hold the client, so only an idle or closed client gets here.
PanelDaemonClient::~PanelDaemonClient() {
    if (transport_) transport_->close();
}

// Public operations: each runs on the client's strand.

asio::awaitable<Bytes> PanelDaemonClient::request(PanelOpcode opcode, Bytes payload,
                                                  PanelCapabilities requiredCapabilities,
                                                  kadro::Duration timeout, ProgressHandler onProgress) {
    auto self = shared_from_this();
    auto body =
        requestOnStrand(opcode, std::move(payload), requiredCapabilities, timeout, std::move(onProgress));
    auto onStrand = kadro::isolated(strand_, std::move(body));
    co_return co_await std::move(onStrand);
}

asio::awaitable<void> PanelDaemonClient::subscribeToState(kadro::Duration timeout, StateHandler handler) {
    auto self = shared_from_this();
    auto body = subscribeOnStrand(timeout, std::move(handler));
    auto onStrand = kadro::isolated(strand_, std::move(body));
    co_await std::move(onStrand);
}

asio::awaitable<void> PanelDaemonClient::cancel(std::uint64_t requestID) {
    auto self = shared_from_this();
    auto body = cancelOnStrand(requestID);
    auto onStrand = kadro::isolated(strand_, std::move(body));
    co_await std::move(onStrand);
}

asio::awaitable<void> PanelDaemonClient::close(bool askDaemonToStop) {
    auto self = shared_from_this();
    auto body = closeOnStrand(askDaemonToStop);
    auto onStrand = kadro::isolated(strand_, std::move(body));
    co_await std::move(onStrand);
}

asio::awaitable<int> PanelDaemonClient::pendingRequestCount() {
    auto self = shared_from_this();
    co_return co_await registry_->pendingCount();
}

// Getting a connection

asio::awaitable<void> PanelDaemonClient::connectIfNeeded() {
    if (closed_) throw ClientError::closed();
    if (transport_) co_return;
    // Every caller joins the one dial episode in progress.
    kadro::OneShot<bool> outcome;
    dialWaiters_.push_back(outcome);
    if (!dialling_) {
        dialling_ = true;
        auto episode = kadro::spawn(strand_, runDialEpisode(shared_from_this()), "panel daemon dial");
        // An episode can run to its end inside spawn; then there is nothing left to cancel.
        if (dialling_) dialEpisode_ = std::move(episode);
    }
    co_await outcome.wait();
    if (closed_) throw ClientError::closed();
    if (transport_) co_return;
    throw RegistryError::disconnected();
}

asio::awaitable<void> PanelDaemonClient::runDialEpisode(std::shared_ptr<PanelDaemonClient> self) {
    std::exception_ptr failure;
    try {
        co_await self->dialEpisodeBody();
    } catch (...) {
        failure = std::current_exception();
    }
    // An episode cut short by close ends with `closed`, whatever the interrupted step threw.
    if (self->closed_) failure = std::make_exception_ptr(ClientError::closed());
    if (failure) clientLog().notice("dial failed: " + describe(failure));
    self->dialling_ = false;
    self->dialEpisode_.reset();
    const auto waiters = std::exchange(self->dialWaiters_, {});
    for (const auto& waiter : waiters) {
        if (failure)
            waiter.fail(failure);
        else
            waiter.resume(true);
    }
}

// No co_await inside conditions here: GCC 12 miscompiles them in loops.
asio::awaitable<void> PanelDaemonClient::dialEpisodeBody() {
    const asio::cancellation_state cancellation = co_await asio::this_coro::cancellation_state;
    const auto gate = daemonLaunchGate(socketToDial().socket);
    const std::uint64_t launchesBefore = gate->launches;
    bool connected = co_await dialAttempt();
    if (connected) co_return;
    if (closed_) throw ClientError::closed();
    // Another client of this process may be starting the daemon: wait for it, and look again if it did.
    auto acquiring = gate->turn.acquire();
    const auto turn = co_await std::move(acquiring);
    if (gate->launches != launchesBefore) {
        connected = co_await dialAttempt();
        if (connected) co_return;
        if (closed_) throw ClientError::closed();
    }
    const bool started = co_await configuration_.launcher->installAndStart();
    ++gate->launches;
    if (!started) throw ClientError::helperStartFailed();
    if (closed_) throw ClientError::closed();
    for (int attempt = 0; attempt < configuration_.reconnectAttempts; ++attempt) {
        co_await clock_->sleep(configuration_.backoff.delay(attempt));
        if (closed_ || kadro::isCancelled(cancellation)) throw ClientError::closed();
        connected = co_await dialAttempt();
        if (connected) co_return;
        if (closed_) throw ClientError::closed();
    }
    // Requests are registered only on a connection, and a loss fails them, so normally none is left.
    auto tearDown = registry_->tearDown(RegistryError::disconnected());
    co_await std::move(tearDown);
    throw ClientError::reconnectExhausted();
}

// True once connected; false when the socket could not be reached. Handshake-level failures are
// thrown: they are not retried and start no helper.
asio::awaitable<bool> PanelDaemonClient::dialAttempt() {
    bool unreachable = false;
    try {
        co_await dialAndHandshake();
    } catch (const QuillonError& error) {
        if (!error.isTransport()) throw;
        clientLog().debug(std::string("daemon socket unreachable: ") + error.what());
        unreachable = true;
    }
    co_return !unreachable;
}

PanelSocketLocation PanelDaemonClient::socketToDial() const {
    if (const auto& overridden = configuration_.wiring.socketURL) {
        PanelSocketLocation location;
        location.socket = *overridden;
        location.lockFile = overridden->parent_path() / PanelPaths::lockFileName;
        return location;
    }
    return configuration_.paths.socketLocation();
}

asio::awaitable<void> PanelDaemonClient::dialAndHandshake() {
    const auto& wiring = configuration_.wiring;
    const PanelSocketLocation location = socketToDial();
    try {
        location.securedFolders();
    } catch (const std::exception& error) {
        clientLog().error(std::string("refusing the daemon socket's folder: ") + error.what());
        throw ClientError::peerRejected();
    }
    auto transport = co_await wiring.transports->connect(location.socket);
    if (transport->peerUserIdentifier() != wiring.expectedUserIdentifier) {
        transport->close();
        throw ClientError::peerRejected();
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
        if (closed_) throw ClientError::closed();
        std::rethrow_exception(failure);
    }
    install(std::move(transport), configuration_.capabilities.intersection(ack->negotiatedCapabilities));
}

// HELLO out, HELLO-ACK in, both before one deadline.
asio::awaitable<PanelHelloAck> PanelDaemonClient::handshake(PanelClientTransport& transport) {
    const auto& wiring = configuration_.wiring;
    if (!wiring.productBundleIdentifier) throw ClientError::handshakeFailed();
    const PanelHello hello{std::string(PanelWire::helloMagic), PanelWire::protocolVersion,
                           std::string(PanelWire::kitVersion), *wiring.productBundleIdentifier,
                           wiring.processIdentifier,           configuration_.capabilities};
    const kadro::Duration deadline = clock_->now() + wiring.handshakeTimeout;
    Bytes encoded;
    try {
        encoded = PanelCodec::frame(PanelOpcode::hello, 0, hello).encoded();
    } catch (const std::exception&) {
        throw ClientError::handshakeFailed();
    }
    co_await writeCompletely(encoded, transport, deadline);
    PanelFrameReassembler reassembler;
    PanelHelloAck ack = co_await acknowledgement(transport, reassembler, deadline);
    try {
        ack.validate(PanelCapabilities());
    } catch (const QuillonWireError&) {
        throw ClientError::handshakeFailed();
    }
    co_return ack;
}

asio::awaitable<void> PanelDaemonClient::writeCompletely(const Bytes& bytes, PanelClientTransport& transport,
                                                         kadro::Duration deadline) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        if (closed_) throw ClientError::closed();
        if (clock_->now() >= deadline) throw ClientError::handshakeFailed();
        std::size_t count = 0;
        try {
            count = transport.write(std::span(bytes).subspan(written));
        } catch (const QuillonError&) {
            throw ClientError::handshakeFailed();
        }
        if (count == 0)
            co_await waitBefore(transport, Readiness::writable, deadline);
        else
            written += count;
    }
}

asio::awaitable<PanelHelloAck> PanelDaemonClient::acknowledgement(PanelClientTransport& transport,
                                                                  PanelFrameReassembler& reassembler,
                                                                  kadro::Duration deadline) {
    while (clock_->now() < deadline) {
        if (closed_) throw ClientError::closed();
        Bytes bytes;
        try {
            bytes = transport.read();
        } catch (const QuillonError&) {
            throw ClientError::handshakeFailed();
        }
        if (bytes.empty()) {
            co_await waitBefore(transport, Readiness::readable, deadline);
            continue;
        }
        std::vector<PanelFrame> frames;
        try {
            frames = reassembler.append(bytes);
        } catch (const QuillonWireError&) {
            throw ClientError::handshakeFailed();
        }
        if (frames.empty()) continue;
        // Only the first frame counts; anything behind it is dropped.
        const PanelFrame& first = frames.front();
        if (first.opcode == PanelOpcode::helloAck) {
            try {
                co_return PanelCodec::decode<PanelHelloAck>(first.payload);
            } catch (const std::exception&) {
                throw ClientError::handshakeFailed();
            }
        }
        if (first.opcode == PanelOpcode::error) {
            std::optional<PanelErrorFrame> body;
            try {
                body = PanelCodec::decode<PanelErrorFrame>(first.payload);
            } catch (const std::exception&) {
            }
            if (body && body->code() == PanelDaemonErrorCode::peerMismatch) throw ClientError::peerRejected();
        }
        throw ClientError::handshakeFailed();
    }
    throw ClientError::handshakeFailed();
}

// Waits for the transport at most until `deadline`; the caller checks what it finds.
asio::awaitable<void> PanelDaemonClient::waitBefore(PanelClientTransport& transport, Readiness readiness,
                                                    kadro::Duration deadline) {
    const kadro::Duration left = deadline - clock_->now();
    if (left <= kadro::Duration::zero()) co_return;
    auto wait = transport.waitUntil(readiness);
    auto bounded = kadro::withTimeout(*clock_, left, std::move(wait));
    co_await std::move(bounded);
}

void PanelDaemonClient::install(std::shared_ptr<PanelClientTransport> transport,
                                PanelCapabilities negotiated) {
    transport_ = std::move(transport);
    negotiated_ = negotiated;
    discardQueue();
    publishCounters();
    const std::uint64_t generation = generation_;
    auto pump = kadro::spawn(strand_, runPump(shared_from_this(), generation), "panel daemon pump");
    // The pump starts at once and may already have lost the connection.
    if (isCurrent(generation)) pump_ = std::move(pump);
}

void PanelDaemonClient::discardQueue() {
    outbound_.clear();
    outboundHead_ = 0;
    headOffset_ = 0;
    outboundBytes_ = 0;
    reassembler_ = PanelFrameReassembler();
    publishCounters();
}

asio::awaitable<void> PanelDaemonClient::lose() {
    if (!transport_) co_return;
    ++generation_;
    auto transport = std::exchange(transport_, nullptr);
    negotiated_ = PanelCapabilities();
    transport->close();
    auto pump = std::exchange(pump_, std::nullopt);
    discardQueue();
    progressHandlers_.clear();
    progressInbox_->clear();
    clientLog().notice("lost the daemon connection");
    auto tearDown = registry_->tearDown(RegistryError::disconnected());
    co_await std::move(tearDown);
    // Last: the pump may be the caller, and it ends on the generation check anyway.
    if (pump) pump->cancel();
}

// Requests

asio::awaitable<Bytes> PanelDaemonClient::requestOnStrand(PanelOpcode opcode, Bytes payload,
                                                          PanelCapabilities required, kadro::Duration timeout,
                                                          ProgressHandler onProgress) {
    co_await connectIfNeeded();
    const PanelCapabilities missing = required.subtracting(negotiated_);
    if (!missing.isEmpty()) throw ClientError::capabilityUnavailable(missing);
    const std::uint64_t id = co_await registry_->begin(timeout);
    if (onProgress) progressHandlers_[id] = std::move(onProgress);

    std::exception_ptr failure;
    try {
        auto sending = send(id, opcode, std::move(payload));
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        forgetRequest(id);
        co_await registry_->cancel(id);
        if (closed_) throw ClientError::closed();
        throwLossAware(failure);
    }

    std::optional<Bytes> result;
    try {
        result = co_await registry_->waitForResult(id);
    } catch (...) {
        failure = std::current_exception();
    }
    forgetRequest(id);
    if (!failure) co_return std::move(*result);
    if (closed_) throw ClientError::closed();
    throwLossAware(failure);
}

// A request that the registry no longer knows was torn down with a lost connection.
void PanelDaemonClient::throwLossAware(std::exception_ptr failure) const {
    try {
        std::rethrow_exception(failure);
    } catch (const RegistryError& error) {
        if (error.kind() == RegistryError::Case::unexpectedResponse && !transport_)
            throw RegistryError::disconnected();
        throw;
    }
}

asio::awaitable<void> PanelDaemonClient::send(std::uint64_t id, PanelOpcode opcode, Bytes payload) {
    auto inbox = progressInbox_;
    auto toInbox = [inbox, id](const PanelProgress& progress) { inbox->offer(progress, id); };
    auto attaching = registry_->attachProgress(std::move(toInbox), id);
    co_await std::move(attaching);
    if (!transport_) throw RegistryError::disconnected();
    enqueue(PanelFrame(opcode, id, std::move(payload)));
    co_await flush();
    if (closed_) throw ClientError::closed();
    if (!transport_) throw RegistryError::disconnected();
}

void PanelDaemonClient::forgetRequest(std::uint64_t id) {
    progressHandlers_.erase(id);
    progressInbox_->forget(id);
}

asio::awaitable<void> PanelDaemonClient::subscribeOnStrand(kadro::Duration timeout, StateHandler handler) {
    if (closed_) throw ClientError::closed();
    stateHandler_ = std::move(handler);
    std::exception_ptr failure;
    try {
        auto subscribing = requestOnStrand(PanelOpcode::stateSubscribe, {},
                                           PanelCapabilities::stateSubscription, timeout, nullptr);
        co_await std::move(subscribing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    stateHandler_ = nullptr;
    std::rethrow_exception(failure);
}

asio::awaitable<void> PanelDaemonClient::cancelOnStrand(std::uint64_t requestID) {
    if (!closed_ && transport_ && negotiated_.contains(PanelCapabilities::cancellation)) {
        try {
            enqueue(PanelCodec::frame(PanelOpcode::cancel, requestID));
        } catch (const std::exception&) {
        }
        co_await flush();
    }
    co_await registry_->cancel(requestID);
    forgetRequest(requestID);
}

asio::awaitable<void> PanelDaemonClient::closeOnStrand(bool askDaemonToStop) {
    if (closed_) co_return;
    // The shutdown frame bypasses the queue; it must not land inside a frame already half written.
    if (askDaemonToStop && transport_ && negotiated_.contains(PanelCapabilities::gracefulShutdown) &&
        !headIsHalfWritten()) {
        try {
            transport_->write(PanelCodec::frame(PanelOpcode::shutdown, 0).encoded());
        } catch (const std::exception&) {
        }
    }
    closed_ = true;
    ++generation_;
    if (auto episode = std::exchange(dialEpisode_, std::nullopt)) episode->cancel();
    if (auto pump = std::exchange(pump_, std::nullopt)) pump->cancel();
    if (auto transport = std::exchange(transport_, nullptr)) transport->close();
    negotiated_ = PanelCapabilities();
    discardQueue();
    progressHandlers_.clear();
    progressInbox_->clear();
    // Waiters see `closed`: the request maps any registry error once the client is closed.
    auto tearDown = registry_->tearDown(RegistryError::disconnected());
    co_await std::move(tearDown);
}

// The outbound queue

void PanelDaemonClient::enqueue(const PanelFrame& frame) {
    Bytes bytes = frame.encoded();
    if (configuration_.maximumQueuedBytes - outboundBytes_ < static_cast<std::int64_t>(bytes.size()))
        throw ClientError::outboundQueueFull();
    outboundBytes_ += static_cast<std::int64_t>(bytes.size());
    outbound_.push_back(std::move(bytes));
    publishCounters();
}

// Writes what the socket takes now, whole frames in order; the pump writes the rest when the
// socket can take more.
asio::awaitable<void> PanelDaemonClient::flush() {
    auto transport = transport_;
    if (!transport) co_return;
    bool failed = false;
    while (outboundHead_ < outbound_.size()) {
        const Bytes& head = outbound_[outboundHead_];
        std::size_t count = 0;
        try {
            count = transport->write(std::span(head).subspan(headOffset_));
        } catch (const QuillonError& error) {
            if (!error.isTransport()) throw;
            clientLog().notice(std::string("writing to the daemon failed: ") + error.what());
            failed = true;
            break;
        }
        if (count == 0) break;
        headOffset_ += count;
        outboundBytes_ -= static_cast<std::int64_t>(count);
        if (headOffset_ < head.size()) continue;
        ++outboundHead_;
        headOffset_ = 0;
        if (2 * outboundHead_ >= outbound_.size()) {
            outbound_.erase(outbound_.begin(),
                            outbound_.begin() + static_cast<std::ptrdiff_t>(outboundHead_));
            outboundHead_ = 0;
        }
    }
    publishCounters();
    if (failed) {
        co_await lose();
        co_return;
    }
    if (outboundBytes_ > 0) wakePump();
}

bool PanelDaemonClient::headIsHalfWritten() const {
    return outboundHead_ < outbound_.size() && headOffset_ > 0;
}

void PanelDaemonClient::wakePump() {
    pumpWake_.expires_at(asio::steady_timer::time_point::min());
}

// The pump

asio::awaitable<void> PanelDaemonClient::runPump(std::shared_ptr<PanelDaemonClient> self,
                                                 std::uint64_t generation) {
    co_await self->serve(generation);
}

bool PanelDaemonClient::isCurrent(std::uint64_t generation) const {
    return !closed_ && generation_ == generation && transport_;
}

asio::awaitable<void> PanelDaemonClient::serve(std::uint64_t generation) {
    const asio::cancellation_state cancellation = co_await asio::this_coro::cancellation_state;
    while (isCurrent(generation) && !kadro::isCancelled(cancellation)) {
        pumpWake_.expires_at(asio::steady_timer::time_point::max());
        co_await readAndHandle(generation);
        if (!isCurrent(generation)) co_return;
        co_await flush();
        if (!isCurrent(generation)) co_return;
        co_await waitForActivity();
    }
}

asio::awaitable<void> PanelDaemonClient::readAndHandle(std::uint64_t generation) {
    Bytes bytes;
    std::vector<PanelFrame> frames;
    bool failed = false;
    try {
        bytes = transport_->read();
        if (!bytes.empty()) frames = reassembler_.append(bytes);
    } catch (const std::exception& error) {
        clientLog().notice(std::string("reading from the daemon failed: ") + error.what());
        failed = true;
    }
    if (failed) {
        co_await lose();
        co_return;
    }
    for (auto& frame : frames) {
        auto handling = handle(std::move(frame));
        co_await std::move(handling);
        if (!isCurrent(generation)) co_return;
    }
}

asio::awaitable<void> PanelDaemonClient::handle(PanelFrame frame) {
    const PanelOpcode opcode = frame.opcode;
    if (opcode == PanelOpcode::progress || opcode == PanelOpcode::result || opcode == PanelOpcode::error) {
        const std::uint64_t id = frame.requestId;
        auto receiving = registry_->receive(std::move(frame));
        co_await std::move(receiving);
        co_await deliverProgress();
        if (opcode != PanelOpcode::progress) forgetRequest(id);
    } else if (opcode == PanelOpcode::state && stateHandler_) {
        auto handler = stateHandler_;
        std::exception_ptr failure;
        try {
            auto handling = handler(std::move(frame.payload));
            co_await std::move(handling);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) clientLog().error("the state handler failed: " + describe(failure));
    }
}

// A handler's failure is logged and does not stop the pump.
asio::awaitable<void> PanelDaemonClient::deliverProgress() {
    auto pending = progressInbox_->drain();
    for (auto& [id, progress] : pending) {
        auto it = progressHandlers_.find(id);
        if (it == progressHandlers_.end()) continue;
        auto handler = it->second;
        std::exception_ptr failure;
        try {
            auto handling = handler(std::move(progress));
            co_await std::move(handling);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) clientLog().error("a progress handler failed: " + describe(failure));
    }
}

// Until the daemon sent something, the socket can take more of a waiting queue, or a request woke
// the pump.
asio::awaitable<void> PanelDaemonClient::waitForActivity() {
    using namespace asio::experimental::awaitable_operators;
    auto transport = transport_;
    if (!transport) co_return;
    auto readable = transport->waitUntil(Readiness::readable);
    if (outboundBytes_ > 0) {
        auto writable = transport->waitUntil(Readiness::writable);
        auto either = std::move(readable) || std::move(writable);
        co_await std::move(either);
    } else {
        auto woken = pumpWake_.async_wait(asio::experimental::as_tuple(asio::use_awaitable));
        auto either = std::move(readable) || std::move(woken);
        co_await std::move(either);
    }
}

void PanelDaemonClient::publishCounters() {
    connected_ = transport_ != nullptr;
    negotiatedRaw_ = negotiated_.rawValue;
    queuedBytes_ = outboundBytes_;
}

} // namespace quillon
