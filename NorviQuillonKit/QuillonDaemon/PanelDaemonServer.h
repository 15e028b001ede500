#pragma once
#include "NorviQuillonKit/QuillonDaemon/PanelConnectionAdmission.h"
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonConfiguration.h"
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonRouter.h"
#include "NorviQuillonKit/QuillonDaemon/PanelForeignPeerLog.h"
#include "NorviQuillonKit/QuillonDaemon/PanelRequestOutcome.h"
#include "NorviQuillonKit/QuillonDaemon/PanelRequestTable.h"
#include "NorviQuillonKit/QuillonDaemon/PanelServerConnection.h"
#include "NorviQuillonKit/QuillonDaemon/UnixSocketListener.h"
#include "NorviQuillonKit/QuillonWire/PanelHello.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <asio/awaitable.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>
#include <asio/thread_pool.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quillon {

class PanelStatePublishingRouter;

// The daemon's end of the panel socket: accepts panels of the same user up to the connection
// limit, which counts connections past their HELLO (a client past it is told so and closed; those
// still waiting for their HELLO have a budget of their own), completes their HELLO, answers ping, admits
// requests up to the in-flight limit and runs each in a task of its own through the router, sends
// progress and exactly one final frame per request, and drains on a shutdown request. Incomplete
// frames share one budget of bytes across connections; a connection stalled in the middle of a frame
// gives way to a panel that needs its slot or its share.
//
// An actor: its state is touched only on its strand. It waits on the listener and on each
// connection for readability and serves what arrives at once: a connection's frames are read and
// handled in arrival order, a bounded amount per turn so that every connection gets its turn.
// Frames are written when sent; a connection whose socket is full waits for writability, its
// frames queued whole and in order. At the in-flight limit, connections without requests are not
// read. One timer on the server's clock enforces the HELLO and frame deadlines. Router calls that
// may take long (cancel, shutdown) and HELLO decoding (on a thread of the server's own) run off the strand.
class PanelDaemonServer : public std::enable_shared_from_this<PanelDaemonServer> {
public:
    // Sets up the listener under the user's roots; throws QuillonDaemonError. Request tasks and the
    // router's cancel and shutdown calls run on `executor`; the server's strand is made on it too.
    // Deadlines are measured on `clock`.
    static std::shared_ptr<PanelDaemonServer>
    make(kadro::Executor executor, const PanelPaths& paths, PanelDaemonConfiguration configuration,
         std::shared_ptr<PanelDaemonRouter> router,
         std::shared_ptr<kadro::Clock> clock = kadro::ContinuousClock::shared());
    ~PanelDaemonServer();

    // Hands a publisher to a publishing router, then serves until the server stops, and returns
    // once the tasks it started (connections, requests, router calls) have ended. Cancelling it
    // stops the server.
    asio::awaitable<void> run();
    // Drops every connection (cancelling their requests) and closes the listener. Idempotent.
    asio::awaitable<void> stop();
    // Drains as after a shutdown request: accepts no more connections, closes each one once its
    // requests have ended and its frames are written, and stops when none is left.
    asio::awaitable<void> drain();
    // One pass of the timed checks: connections past their HELLO or frame deadline are told so and
    // closed. Nothing once stopped.
    asio::awaitable<void> tick();
    // Once, before serving: a publishing router receives its publisher.
    asio::awaitable<void> attachPublisherIfNeeded();
    // One state frame to every subscribed connection; nothing once stopped.
    asio::awaitable<void> publishState(Bytes payload);

    asio::awaitable<std::size_t> inFlightCount();
    // Open connections, not counting refused ones whose refusal lingers.
    asio::awaitable<std::size_t> connectionCount();
    asio::awaitable<bool> isStopped();
    // Whether the in-flight table is full, so that connections without requests are not read.
    asio::awaitable<bool> isReadSuspended();

    const std::filesystem::path& socketURL() const { return socketURL_; }
    // The configured capabilities, with state subscription exactly when the router publishes state.
    PanelCapabilities advertisedCapabilities() const;

private:
    using ConnectionPtr = PanelServerConnectionPtr;
    using RequestKey = PanelRequestTable::Key;

    PanelDaemonServer(kadro::Executor executor, std::unique_ptr<UnixSocketListener> listener,
                      PanelDaemonConfiguration configuration, std::shared_ptr<PanelDaemonRouter> router,
                      std::shared_ptr<kadro::Clock> clock);

    template <class F> auto onStrand(F f) -> asio::awaitable<std::invoke_result_t<F&>>;

    // Serving, each loop on the strand.
    void startServing();
    asio::awaitable<void> untilStopped();
    static asio::awaitable<void> acceptLoop(std::shared_ptr<PanelDaemonServer> self);
    static asio::awaitable<void> readLoop(std::shared_ptr<PanelDaemonServer> self, ConnectionPtr connection);
    static asio::awaitable<void> writeLoop(std::shared_ptr<PanelDaemonServer> self, ConnectionPtr connection);
    static asio::awaitable<void> deadlineLoop(std::shared_ptr<PanelDaemonServer> self);
    // Tasks of the group that run on the strand.
    void startOnStrand(asio::awaitable<void> body, std::string what);

    // Connections and handshake.
    void acceptConnections();
    ConnectionPtr admit(std::unique_ptr<UnixSocketConnection> socket);
    void makeRoomForHello();
    // At the connection limit: the established connection stalled longest gives way; false when none is.
    bool makeRoomForPanel();
    asio::awaitable<void> serveInput(ConnectionPtr connection);
    void claimInput(const ConnectionPtr& connection, bool framesCompleted);
    void evictStalledClaims();
    bool shouldRead(const PanelServerConnection& connection) const;
    void wakeParkedReaders();
    void handle(PanelFrame frame, const ConnectionPtr& connection);
    asio::awaitable<void> handleHandshake(PanelFrame frame, ConnectionPtr connection);
    void completeHandshake(const PanelFrame& frame, const std::optional<PanelHello>& hello,
                           const ConnectionPtr& connection);
    void refuseFrame(const ConnectionPtr& connection, std::uint64_t requestId, std::string_view code,
                     std::string_view message);
    bool hasCapability(const PanelFrame& frame, const ConnectionPtr& connection, PanelCapabilities needed);
    void send(const ConnectionPtr& connection, PanelFrame frame);
    void flush(const ConnectionPtr& connection);
    void sendError(const ConnectionPtr& connection, std::uint64_t requestId, std::string_view code,
                   std::string_view message);
    void closeIfFlushed(const ConnectionPtr& connection);
    void drop(const ConnectionPtr& connection);
    // The router hears, in a task of its own, that a connection past its HELLO is gone.
    void tellClosed(std::uint64_t connectionId);
    void reviewDraining();
    ConnectionPtr openConnection(std::uint64_t connectionId) const;
    void stopNow();

    // Deadlines.
    void expireDeadlines();
    std::optional<kadro::Duration> nextDeadline() const;

    // Tasks of the group, started after the current strand work.
    kadro::TaskHandle startTask(asio::awaitable<void> body, std::string what);
    static asio::awaitable<void> deferred(asio::awaitable<void> body);

    // Requests.
    void route(PanelFrame frame, const ConnectionPtr& connection);
    static asio::awaitable<void> runRequest(std::shared_ptr<PanelDaemonServer> self, RequestKey key,
                                            PanelFrame frame, bool reportsProgress);
    static asio::awaitable<void> emitProgress(std::shared_ptr<PanelDaemonServer> self, RequestKey key,
                                              bool reportsProgress, PanelProgress progress);
    void emitNow(const PanelProgress& progress, RequestKey key);
    void finishNow(RequestKey key, PanelRequestOutcome outcome);
    void cancelRequest(std::uint64_t requestId, const ConnectionPtr& connection);
    static asio::awaitable<void> tellCancelled(std::shared_ptr<PanelDaemonServer> self, RequestKey key);
    void requestShutdown(const ConnectionPtr& connection);
    static asio::awaitable<void> awaitShutdown(std::shared_ptr<PanelDaemonServer> self,
                                               ConnectionPtr connection);
    static asio::awaitable<void> notifyClosed(std::shared_ptr<PanelDaemonServer> self,
                                              std::uint64_t connectionId);
    // The publisher's sender: holds the server without keeping it alive.
    static asio::awaitable<void> publishIfAlive(std::weak_ptr<PanelDaemonServer> server, Bytes payload);
    void publishStateNow(const Bytes& payload);

    kadro::Strand strand_;
    const PanelDaemonConfiguration configuration_;
    const std::shared_ptr<PanelDaemonRouter> router_;
    PanelStatePublishingRouter* const publishingRouter_; // the router, when it publishes state
    const uid_t expectedUID_;
    std::unique_ptr<UnixSocketListener> listener_;
    std::vector<ConnectionPtr> connections_;
    PanelConnectionAdmission admission_; // over `connections_`
    PanelRequestTable requests_;
    PanelForeignPeerLog foreignPeers_;
    std::uint64_t nextConnectionID_ = 1;
    bool serving_ = false;
    bool stopping_ = false;
    bool stopped_ = false;
    bool publisherAttached_ = false;
    asio::posix::stream_descriptor listenerWait_; // the listener's socket, only waited on
    asio::steady_timer stoppedSignal_;            // cancelled once stopped
    kadro::TaskHandle deadlines_;
    asio::thread_pool decoder_{1}; // HELLO bodies are decoded here, off the strand
    kadro::TaskGroup tasks_; // connections, requests and the router's cancel and shutdown calls
    const std::filesystem::path socketURL_;
    const std::shared_ptr<kadro::Clock> clock_;
};

} // namespace quillon
