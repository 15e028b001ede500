#pragma once
#include "NorviQuillonKit/Quillon/PanelClientFrameRouter.h"
#include "NorviQuillonKit/Quillon/PanelClientOutbound.h"
#include "NorviQuillonKit/Quillon/PanelDaemonDialer.h"
#include "NorviQuillonKit/Quillon/PanelHelperStarting.h"
#include "NorviQuillonKit/Quillon/PanelReconnectBackoff.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"
#include "NorviQuillonKit/QuillonWire/PanelFrameReassembler.h"
#include "NorviQuillonKit/QuillonWire/PanelOpcode.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"
#include "NorviQuillonKit/QuillonWire/PanelRequestRegistry.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <asio/awaitable.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quillon {

// The panel's client of the daemon socket. Connects lazily on the first request: dial, peer check,
// HELLO and HELLO-ACK, then a receive loop (the pump) per connection. When the socket cannot be
// reached it asks the launcher to install and start the helper and dials again with growing pauses.
// A lost connection fails the requests in flight with `disconnected`; the next request dials again.
//
// An actor: its state is touched only on its own strand; every operation may be called from any
// executor. Nothing blocks a thread: socket waits go through the event loop, pauses and deadlines
// sleep on the injected clock.
class PanelDaemonClient : public std::enable_shared_from_this<PanelDaemonClient> {
public:
    // Awaited by the pump, one at a time in frame order, on the client's strand. May be empty.
    using ProgressHandler = PanelClientFrameRouter::ProgressHandler;
    using StateHandler = PanelClientFrameRouter::StateHandler;

    // The dependencies the short constructor fills in itself.
    using Wiring = PanelDaemonDialer::Wiring;

    // Unix transports with a 200 ms connect time-out on `clock`, the bundle identifier made from
    // `paths.containerName`, this process's id, the real user id and a 2 s handshake.
    static Wiring standardWiring(const PanelPaths& paths, std::shared_ptr<kadro::Clock> clock);

    // Requires maximumQueuedBytes > 0, maximumPendingRequests > 0 and reconnectAttempts >= 0
    // (terminates otherwise).
    static std::shared_ptr<PanelDaemonClient>
    make(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock, PanelPaths paths,
         PanelCapabilities capabilities, std::shared_ptr<PanelHelperStarting> launcher,
         std::int64_t maximumQueuedBytes, int maximumPendingRequests, int reconnectAttempts,
         PanelReconnectBackoff backoff);
    static std::shared_ptr<PanelDaemonClient>
    make(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock, PanelPaths paths,
         PanelCapabilities capabilities, std::shared_ptr<PanelHelperStarting> launcher,
         std::int64_t maximumQueuedBytes, int maximumPendingRequests, int reconnectAttempts,
         PanelReconnectBackoff backoff, Wiring wiring);

    ~PanelDaemonClient();
    PanelDaemonClient(const PanelDaemonClient&) = delete;
    PanelDaemonClient& operator=(const PanelDaemonClient&) = delete;

    // Sends one request and returns its result frame's payload. The time-out runs from the
    // request's registration (the dial is not part of it). Throws QuillonError
    // (closed, the dial's failures, capabilityUnavailable, outboundQueueFull),
    // QuillonWireError (disconnected, timedOut, cancelled, remote, malformedResponse,
    // capacityExceeded, requestIDExhausted) or QuillonWireError / QuillonWireError.
    asio::awaitable<Bytes> request(PanelOpcode opcode, Bytes payload, PanelCapabilities requiredCapabilities,
                                   kadro::Duration timeout, ProgressHandler onProgress);

    // Passes every state frame to `handler` from now on, and asks the daemon for them. Needs the
    // stateSubscription capability. On failure the handler is dropped and the error rethrown.
    asio::awaitable<void> subscribeToState(kadro::Duration timeout, StateHandler handler);

    // Sends a cancel frame for `requestID` (when cancellation was agreed) and fails a caller
    // waiting for it with `cancelled`. Never fails.
    asio::awaitable<void> cancel(std::uint64_t requestID);

    // Closes for good: requests in flight fail with `closed`, later calls too. With
    // `askDaemonToStop`, and graceful shutdown agreed, a shutdown frame is written first, unless a
    // frame is half written (it would corrupt the stream). Never fails; a second call does nothing.
    asio::awaitable<void> close(bool askDaemonToStop);

    bool isConnected() const { return connected_.load(); }
    PanelCapabilities negotiatedCapabilities() const { return PanelCapabilities(negotiatedRaw_.load()); }
    asio::awaitable<int> pendingRequestCount();
    // Bytes queued for the daemon and not yet written.
    std::int64_t queuedByteCount() const { return queuedBytes_.load(); }

private:
    PanelDaemonClient(kadro::Executor executor, std::shared_ptr<kadro::Clock> clock,
                      int maximumPendingRequests, std::int64_t maximumQueuedBytes,
                      PanelDaemonDialer::Settings dialling);

    // Connection and loss.
    asio::awaitable<void> connectIfNeeded();
    static asio::awaitable<void> runDialEpisode(std::shared_ptr<PanelDaemonClient> self);
    asio::awaitable<void> dialEpisodeBody();
    void install(std::shared_ptr<PanelClientTransport> transport, PanelCapabilities negotiated);
    void discardQueue();
    asio::awaitable<void> lose();

    // Requests, queue, pump.
    asio::awaitable<Bytes> requestOnStrand(PanelOpcode opcode, Bytes payload, PanelCapabilities required,
                                           kadro::Duration timeout, ProgressHandler onProgress);
    asio::awaitable<void> send(std::uint64_t id, PanelOpcode opcode, Bytes payload);
    asio::awaitable<void> subscribeOnStrand(kadro::Duration timeout, StateHandler handler);
    asio::awaitable<void> cancelOnStrand(std::uint64_t requestID);
    asio::awaitable<void> closeOnStrand(bool askDaemonToStop);
    [[noreturn]] void throwLossAware(std::exception_ptr failure) const;
    void forgetRequest(std::uint64_t id);
    void enqueue(const PanelFrame& frame);
    asio::awaitable<void> flush();
    void wakePump();
    static asio::awaitable<void> runPump(std::shared_ptr<PanelDaemonClient> self, std::uint64_t generation);
    asio::awaitable<void> serve(std::uint64_t generation);
    asio::awaitable<void> readAndHandle(std::uint64_t generation);
    asio::awaitable<void> waitForActivity();
    bool isCurrent(std::uint64_t generation) const;
    void publishCounters();

    kadro::Executor executor_;
    kadro::Strand strand_;
    std::shared_ptr<kadro::Clock> clock_;
    bool closed_ = false; // before the dialer, which looks at it
    PanelDaemonDialer dialer_;
    std::shared_ptr<PanelRequestRegistry> registry_;

    std::shared_ptr<PanelClientTransport> transport_;
    PanelFrameReassembler reassembler_;
    PanelClientOutbound outbound_;
    PanelCapabilities negotiated_;
    PanelClientFrameRouter frames_;
    std::optional<kadro::TaskHandle> pump_;
    std::optional<kadro::TaskHandle> dialEpisode_;
    bool dialling_ = false;
    // Callers waiting for the dial episode in progress.
    std::vector<kadro::OneShot<bool>> dialWaiters_;
    // Expired by `wakePump` so that the pump looks at the queue again.
    asio::steady_timer pumpWake_;
    std::uint64_t generation_ = 0;

    std::atomic<bool> connected_{false};
    std::atomic<std::uint64_t> negotiatedRaw_{0};
    std::atomic<std::int64_t> queuedBytes_{0};
};

} // namespace quillon
