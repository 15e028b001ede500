#include "NorviQuillonKit/Quillon/PanelDaemonClient.h"

#include "NorviQuillonKit/Quillon/PanelUnixClientTransportFactory.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/LogChannel.h"

#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <cstdio>
#include <cstdlib>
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

void requireThat(bool condition, const char* message) {
    if (condition) return;
    std::fputs(message, stderr);
    std::fputs("\n", stderr);
    std::abort();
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
    PanelDaemonDialer::Settings dialling{std::move(paths),  capabilities,       std::move(launcher),
                                         reconnectAttempts, std::move(backoff), std::move(wiring)};
    return std::shared_ptr<PanelDaemonClient>(new PanelDaemonClient(std::move(executor), std::move(clock),
                                                                    maximumPendingRequests,
                                                                    maximumQueuedBytes, std::move(dialling)));
}

PanelDaemonClient::PanelDaemonClient(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock,
                                     int maximumPendingRequests, std::int64_t maximumQueuedBytes,
                                     PanelDaemonDialer::Settings dialling)
    : executor_(executor), strand_(asio::make_strand(executor)), clock_(std::move(clock)),
      dialer_(std::move(dialling), clock_, closed_),
      registry_(PanelRequestRegistry::make(executor, clock_, maximumPendingRequests)),
      outbound_(maximumQueuedBytes), frames_(registry_),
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
    if (failure) clientLog().notice("dial failed: " + kadro::describeFailure(failure));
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

asio::awaitable<void> PanelDaemonClient::dialEpisodeBody() {
    auto dialling = dialer_.dial();
    std::optional<PanelDaemonDialer::Connection> connection = co_await std::move(dialling);
    if (connection) co_return install(std::move(connection->transport), connection->negotiated);
    // Requests are registered only on a connection, and a loss fails them, so normally none is left.
    auto tearDown = registry_->tearDown(RegistryError::disconnected());
    co_await std::move(tearDown);
    throw ClientError::reconnectExhausted();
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
    frames_.clearProgress();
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
    frames_.setProgressHandler(id, std::move(onProgress));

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
    co_await frames_.collectProgress(id);
    if (!transport_) throw RegistryError::disconnected();
    enqueue(PanelFrame(opcode, id, std::move(payload)));
    co_await flush();
    if (closed_) throw ClientError::closed();
    if (!transport_) throw RegistryError::disconnected();
}

void PanelDaemonClient::forgetRequest(std::uint64_t id) {
    frames_.forget(id);
}

asio::awaitable<void> PanelDaemonClient::subscribeOnStrand(kadro::Duration timeout, StateHandler handler) {
    if (closed_) throw ClientError::closed();
    frames_.setStateHandler(std::move(handler));
    std::exception_ptr failure;
    try {
        auto subscribing = requestOnStrand(PanelOpcode::stateSubscribe, {},
                                           PanelCapabilities::stateSubscription, timeout, nullptr);
        co_await std::move(subscribing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    frames_.setStateHandler(nullptr);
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
        !outbound_.headIsHalfWritten()) {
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
    frames_.clearProgress();
    // Waiters see `closed`: the request maps any registry error once the client is closed.
    auto tearDown = registry_->tearDown(RegistryError::disconnected());
    co_await std::move(tearDown);
}

// The outbound queue

void PanelDaemonClient::enqueue(const PanelFrame& frame) {
    outbound_.enqueue(frame);
    publishCounters();
}

// Writes what the socket takes now, whole frames in order; the pump writes the rest when the
// socket can take more.
asio::awaitable<void> PanelDaemonClient::flush() {
    auto transport = transport_;
    if (!transport) co_return;
    bool failed = false;
    try {
        outbound_.writeTo(*transport);
    } catch (const QuillonError& error) {
        if (!error.isTransport()) throw;
        clientLog().notice(std::string("writing to the daemon failed: ") + error.what());
        failed = true;
    }
    publishCounters();
    if (failed) {
        co_await lose();
        co_return;
    }
    if (outbound_.byteCount() > 0) wakePump();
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
        auto handling = frames_.route(std::move(frame));
        co_await std::move(handling);
        if (!isCurrent(generation)) co_return;
    }
}

// Until the daemon sent something, the socket can take more of a waiting queue, or a request woke
// the pump.
asio::awaitable<void> PanelDaemonClient::waitForActivity() {
    using namespace asio::experimental::awaitable_operators;
    auto transport = transport_;
    if (!transport) co_return;
    auto readable = transport->waitUntil(Readiness::readable);
    if (outbound_.byteCount() > 0) {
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
    queuedBytes_ = outbound_.byteCount();
}

} // namespace quillon
