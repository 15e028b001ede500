/*
 * Runs a PanelDaemonServer as a process. main() builds the server, spawns a signal watcher and, if
 * asked, an idle watcher, then waits in the server's run() until something stops it. The serve()
 * overloads run a server without those watchers, and startCommandServer() builds one for the
 * header's command template. Each path goes through makeServer(), so limits reach the
 * configuration in one way. The watchers hold the server by shared pointer, and main() cancels
 * them once run() has returned.
 */
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemon.h"

#include "NorviQuillonKit/QuillonWire/PanelHelperSelfInstall.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/LogChannel.h"

#include <asio/experimental/as_tuple.hpp>
#include <asio/signal_set.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace quillon {

namespace {

// The daemon's lines go to the system log only, never to the application's log file.
void daemonLog(std::string_view category, kadro::LogChannel::Level level, std::string_view message) {
    kadro::LogChannel(std::string(category)).emitToSystemLog(level, message);
}

PanelDaemonConfiguration makeConfiguration(PanelCapabilities capabilities, QuillonDaemon::Limits limits) {
    PanelDaemonConfiguration configuration(capabilities, limits.maximumInFlightRequests,
                                           limits.maximumQueuedBytes, std::move(limits.daemonBuild),
                                           limits.maximumConnections);
    // Set separately because the constructor call above does not take it; left out, the caller's
    // buffer limit would have no effect.
    configuration.maximumBufferedBytes = limits.maximumBufferedBytes;
    return configuration;
}

// Waits for SIGINT or SIGTERM on `stopSignals`, stops the router's work, then drains the server; after
// ten seconds the connections still open are dropped.
asio::awaitable<void> watchSignals(std::shared_ptr<PanelDaemonServer> server,
                                   std::shared_ptr<PanelDaemonRouter> router,
                                   std::shared_ptr<asio::signal_set> stopSignals,
                                   std::shared_ptr<kadro::Clock> clock) {
    constexpr kadro::Duration drainLimit = std::chrono::seconds(10);
    constexpr kadro::Duration drainPoll = std::chrono::milliseconds(20);
    // as_tuple gives a failed wait back as a value instead of an exception. When main() cancels
    // the signal set, the wait ends with `error` set and no drain begins.
    const auto [error, number] =
        co_await stopSignals->async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    if (error) co_return;
    daemonLog("daemon", kadro::LogChannel::Level::notice,
              std::string(number == SIGINT ? "SIGINT" : "SIGTERM") + " \u2014 stopping work and draining");
    // The time these two calls take is not part of the ten seconds, which start with the polling
    // below.
    co_await router->stopForExit();
    co_await server->drain();
    // `waited` adds up the sleeps and is not a measured time: 10 s in steps of 20 ms makes at most
    // 500 polls, and the time spent in isStopped() comes on top.
    for (auto waited = kadro::Duration{}; waited < drainLimit; waited += drainPoll) {
        if (co_await server->isStopped()) break;
        co_await clock->sleep(drainPoll);
    }
    // Reached after an early break as well as after the limit, so stop() has to accept a server
    // that has already stopped.
    co_await server->stop();
}

} // namespace

const PanelCapabilities QuillonDaemon::capabilities =
    PanelCapabilities::progress | PanelCapabilities::cancellation | PanelCapabilities::gracefulShutdown;

void QuillonDaemon::installSelfIfAsked(const PanelDaemonPackaging& packaging,
                                       std::span<const char* const> arguments) {
    // The only way back to the caller; past this line both outcomes end in std::exit, which does
    // not unwind the stack, so the caller's local objects are not destroyed.
    if (!PanelHelperSelfInstall::isRequested(arguments)) return;
    using Level = kadro::LogChannel::Level;
    try {
        const auto bundle = kadro::programDirectory();
        // Thrown so that an unreadable folder takes the same path as a failed install: logged,
        // then the failure status.
        if (bundle.empty()) throw std::runtime_error("the running program's folder cannot be read");
        PanelHelperSelfInstall::install(bundle, PanelPaths(packaging));
        daemonLog("self-install", Level::notice, "installed by the helper itself");
        std::exit(PanelHelperSelfInstall::succeeded);
    } catch (const std::exception& e) {
        daemonLog("self-install", Level::error, std::string("self-install failed (") + e.what() + ")");
        std::exit(PanelHelperSelfInstall::failed);
    }
}

std::shared_ptr<PanelDaemonServer> QuillonDaemon::makeServer(kadro::Executor executor,
                                                             const PanelPaths& paths,
                                                             std::shared_ptr<PanelDaemonRouter> router,
                                                             PanelCapabilities capabilities, Limits limits,
                                                             std::shared_ptr<kadro::Clock> clock) {
    return PanelDaemonServer::make(std::move(executor), paths, makeConfiguration(capabilities, std::move(limits)),
                                   std::move(router), std::move(clock));
}

asio::awaitable<int> QuillonDaemon::main(PanelDaemonPackaging packaging,
                                          std::shared_ptr<PanelDaemonRouter> router,
                                          PanelCapabilities capabilities, Limits limits,
                                          std::optional<kadro::Duration> idleTimeout,
                                          std::function<bool()> isBusy, std::shared_ptr<kadro::Clock> clock) {
    using Level = kadro::LogChannel::Level;
    const auto executor = co_await asio::this_coro::executor;
    // Caught from before the socket is served, so a signal never ends the process without a drain.
    auto stopSignals = std::make_shared<asio::signal_set>(executor, SIGINT, SIGTERM);
    std::shared_ptr<PanelDaemonServer> server;
    try {
        // The router is copied here because the signal watcher still needs it for stopForExit();
        // `limits` has no later use and is moved.
        server = makeServer(executor, PanelPaths(packaging), router, capabilities, std::move(limits));
    } catch (const std::exception& e) {
        daemonLog("daemon", Level::error, std::string("cannot serve: ") + e.what());
        std::fprintf(stderr, "%s: %s\n", packaging.executableName().c_str(), e.what());
    }
    // `server` is still null exactly when construction threw, which the handler above has already
    // reported.
    if (!server) co_return cannotServe;
    daemonLog("daemon", Level::notice, "listening on " + server->socketURL().string());
    kadro::TaskHandle watcher;
    // Without a time-out no idle watcher is spawned and `watcher` stays as default-constructed;
    // the cancel after run() is still called on it.
    if (idleTimeout)
        watcher =
            kadro::spawn(executor, watchIdle(server, clock, *idleTimeout, std::move(isBusy)), "idle watcher");
    auto signalled =
        kadro::spawn(executor, watchSignals(server, std::move(router), stopSignals, clock), "signal watcher");
    // The watchers have to be spawned before this wait, because it lasts until the server stops
    // and they are what stops it on a signal or when idle.
    co_await server->run();
    // The idle watcher may still be in a sleep as long as the whole time-out, and the signal
    // watcher in a wait that no signal will end. Each holds a reference to the server, so both are
    // cancelled, and the signal set too, to complete its pending wait.
    watcher.cancel();
    signalled.cancel();
    stopSignals->cancel();
    daemonLog("daemon", Level::notice, "drained \u2014 exiting");
    co_return 0;
}

// An empty `isBusy` counts as not busy, and it is not called while a connection is open, because
// the connection count is tested first.
asio::awaitable<void> QuillonDaemon::watchIdle(std::shared_ptr<PanelDaemonServer> server,
                                               std::shared_ptr<kadro::Clock> clock,
                                               kadro::Duration idleTimeout, std::function<bool()> isBusy) {
    // An awaited coroutine shares the cancellation state of the one awaiting it, so this helper
    // reads the state of watchIdle itself.
    auto cancelled = []() -> asio::awaitable<bool> {
        co_return kadro::isCancelled(co_await asio::this_coro::cancellation_state);
    };
    while (!co_await cancelled()) {
        // The server is looked at only on waking. With a time-out of 60 s, a client that leaves at
        // 70 s is followed by a stop at 120 s, after 50 idle seconds, and one that comes and goes
        // between two checks leaves no trace.
        co_await clock->sleep(idleTimeout);
        // Cancellation may arrive during the sleep, so it is tested again before the server is
        // asked or stopped.
        if (co_await cancelled()) co_return;
        // Every open connection counts as a client; only `isBusy` speaks for the application's work.
        if (co_await server->connectionCount() != 0 || (isBusy && isBusy())) continue;
        daemonLog("daemon", kadro::LogChannel::Level::notice, "idle with no clients \u2014 draining");
        // Stopping the server lets run() return in main(), which then does the rest of the
        // shutdown.
        co_await server->stop();
        co_return;
    }
}

// The body starts only when the result is awaited, so a failure to make the server is thrown from
// the caller's co_await and not from the call itself.
asio::awaitable<void> QuillonDaemon::serve(PanelPaths paths, std::shared_ptr<PanelDaemonRouter> router,
                                           PanelCapabilities capabilities, Limits limits) {
    auto server = makeServer(co_await asio::this_coro::executor, paths, std::move(router), capabilities,
                             std::move(limits));
    co_await server->run();
}

asio::awaitable<void> QuillonDaemon::serve(PanelPaths paths, PanelOpcode opcode,
                                           PanelCapabilities capabilities, Limits limits,
                                           PanelClosureRouter::OnCancel onCancel,
                                           PanelClosureRouter::OnShutdown onShutdown,
                                           PanelClosureRouter::Handler run) {
    auto router = std::make_shared<PanelClosureRouter>(opcode, std::move(onCancel), std::move(onShutdown),
                                                       std::move(run));
    // Picks the overload that takes a router. `paths` is copied into that coroutine's own frame,
    // and nothing runs until the co_await below.
    auto served = serve(paths, std::move(router), capabilities, std::move(limits));
    co_await std::move(served);
}

asio::awaitable<std::shared_ptr<PanelDaemonServer>> QuillonDaemon::startCommandServer(
    PanelDaemonPackaging packaging, std::map<PanelOpcode, PanelClosureRouter::Handler> commands,
    PanelClosureRouter::OnCancel onCancel, PanelClosureRouter::OnShutdown onShutdown,
    PanelCapabilities capabilities, Limits limits) {
    const auto executor = co_await asio::this_coro::executor;
    try {
        auto router = std::make_shared<PanelClosureRouter>(std::move(commands), std::move(onCancel),
                                                           std::move(onShutdown));
        // The server is returned before it serves. The caller runs it, so an error thrown later by
        // run() is not logged here.
        co_return makeServer(executor, PanelPaths(packaging), std::move(router), capabilities,
                             std::move(limits));
    } catch (const std::exception& e) {
        daemonLog("daemon", kadro::LogChannel::Level::error,
                  std::string("the daemon did not start: ") + e.what());
        // A plain throw passes on the same exception object, so the caller can still catch it by
        // its own type, which a throw of `e` would reduce to std::exception.
        throw;
    }
}

} // namespace quillon
