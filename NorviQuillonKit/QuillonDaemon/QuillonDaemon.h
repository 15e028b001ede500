#pragma once
#include "NorviQuillonKit/QuillonDaemon/PanelClosureRouter.h"
#include "NorviQuillonKit/QuillonDaemon/PanelCommand.h"
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonServer.h"
#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Async/ContinuousClock.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace quillon {

// The daemon's entry points into the panel socket protocol (static only). Coroutines take their
// arguments by value: a caller's temporaries are gone by the time they run.
struct QuillonDaemon {
    QuillonDaemon() = delete;

    static constexpr std::string_view kitVersion = PanelWire::kitVersion;
    static constexpr int cannotServe = 1;
    // Progress, cancellation and graceful shutdown.
    static const PanelCapabilities capabilities;

    // The server's limits and build text, each limit at least 1.
    struct Limits {
        std::int64_t maximumInFlightRequests;
        std::int64_t maximumQueuedBytes;
        std::string daemonBuild;
        std::int64_t maximumConnections;
        std::int64_t maximumBufferedBytes = PanelDaemonConfiguration::defaultBufferedBytes;
    };

    // The program's first call: with "--quillon-install-self" among `arguments` (program name
    // excluded) it installs the running helper and ends the process with 0, or 70 on failure.
    static void installSelfIfAsked(const PanelDaemonPackaging& packaging,
                                   std::span<const char* const> arguments);

    // Serves the user's socket until the server stops, on the calling (main) executor. With an idle
    // time-out, every `idleTimeout` on `clock` the daemon stops when no connection is open and
    // `isBusy` (called on this executor) says no. SIGINT or SIGTERM stop the router's work
    // (`stopForExit`), then drain the server as a shutdown request does. Gives the process's exit
    // status: 0 once drained, `cannotServe` when the socket cannot be served (logged and told on standard error).
    static asio::awaitable<int> main(PanelDaemonPackaging packaging,
                                      std::shared_ptr<PanelDaemonRouter> router,
                                      PanelCapabilities capabilities, Limits limits,
                                      std::optional<kadro::Duration> idleTimeout,
                                      std::function<bool()> isBusy,
                                      std::shared_ptr<kadro::Clock> clock = kadro::ContinuousClock::shared());

    // Serves until the server stops, without logging or idle stop; throws QuillonDaemonError.
    static asio::awaitable<void> serve(PanelPaths paths, std::shared_ptr<PanelDaemonRouter> router,
                                       PanelCapabilities capabilities, Limits limits);

    // The same with a closure router of one command; also throws QuillonDaemonError.
    static asio::awaitable<void> serve(PanelPaths paths, PanelOpcode opcode, PanelCapabilities capabilities,
                                       Limits limits, PanelClosureRouter::OnCancel onCancel,
                                       PanelClosureRouter::OnShutdown onShutdown,
                                       PanelClosureRouter::Handler run);

    // A closure router over every case of a command set (a later case replaces an earlier one of the
    // same value), served under the packaging's paths. A start failure is logged, then thrown.
    template <PanelCommand C>
    static asio::awaitable<void> serve(PanelDaemonPackaging packaging, PanelCapabilities capabilities,
                                       Limits limits, PanelClosureRouter::OnCancel onCancel,
                                       PanelClosureRouter::OnShutdown onShutdown,
                                       std::function<asio::awaitable<Bytes>(C, PanelDaemonRequest)> run) {
        std::map<PanelOpcode, PanelClosureRouter::Handler> commands;
        for (C command : kadro::allCases<C>())
            commands[opcodeOf(command)] = [run, command](PanelDaemonRequest request) {
                return run(command, std::move(request));
            };
        auto started = startCommandServer(packaging, std::move(commands), std::move(onCancel),
                                          std::move(onShutdown), capabilities, std::move(limits));
        auto server = co_await std::move(started);
        co_await server->run();
    }

    // A server on the calling executor's context, neither serving nor publishing yet, its deadlines
    // measured on `clock`; throws QuillonDaemonError.
    static std::shared_ptr<PanelDaemonServer>
    makeServer(kadro::Executor executor, const PanelPaths& paths, std::shared_ptr<PanelDaemonRouter> router,
               PanelCapabilities capabilities, Limits limits,
               std::shared_ptr<kadro::Clock> clock = kadro::ContinuousClock::shared());

private:
    static asio::awaitable<std::shared_ptr<PanelDaemonServer>>
    startCommandServer(PanelDaemonPackaging packaging,
                       std::map<PanelOpcode, PanelClosureRouter::Handler> commands,
                       PanelClosureRouter::OnCancel onCancel, PanelClosureRouter::OnShutdown onShutdown,
                       PanelCapabilities capabilities, Limits limits);
    static asio::awaitable<void> watchIdle(std::shared_ptr<PanelDaemonServer> server,
                                           std::shared_ptr<kadro::Clock> clock, kadro::Duration idleTimeout,
                                           std::function<bool()> isBusy);
};

} // namespace quillon
