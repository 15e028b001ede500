#include "Kadro2PanelDaemon/Entry/Kadro2PanelDaemon.h"

#include "Kadro2PanelDaemon/Analytics/DaemonAnalytics.h"
#include "Kadro2PanelDaemon/Composition/DaemonContainer.h"
#include "Kadro2PanelDaemon/Entry/DaemonOverrides.h"
#include "Kadro2PanelDaemon/Entry/PanelLegacyHelpers.h"
#include "Kadro2PanelDaemon/Router/PanelCommandRouter.h"
#include "NorviQuillonKit/QuillonWire/Kadro2Wire.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemon.h"

#include "KadroApp/AAF/AAFCopyLedger.h"
#include "KadroApp/AAF/ExtractionFolderSweep.h"
#include "KadroApp/AAF/ExtractionFolders.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Managers/UserDefaults.h"
#include "KadroShared/Core/Utils/Log.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>

namespace kadro {

namespace {

constexpr std::string_view usage =
    "Usage: kadro2-panel-daemon [--help]\n"
    "\n"
    "The Kadro panel's background helper: serves the panel's socket in the user's runtime folder and\n"
    "drives Pro Tools through its scripting service and its user interface. It stops once idle with no\n"
    "clients, when a panel asks it to shut down, or on SIGINT or SIGTERM (running work is stopped\n"
    "first); then it removes its socket and exits with 0.\n"
    "\n"
    "Overrides for tests, from the environment (a bad value is refused and the helper exits with 2):\n";

bool asksForHelp(std::span<const char* const> arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::string_view(argument) == "--help" || std::string_view(argument) == "-h";
    });
}

// Asks for the accessibility permission with the system's prompt, and reports a refusal.
asio::awaitable<void> askForTrust(std::shared_ptr<PermissionsService> permissions,
                                  DaemonAnalytics& analytics) {
    co_await permissions->promptForAccessibilityPermission();
    const bool trusted = co_await permissions->isTrusted();
    if (!trusted) analytics.accessibilityDenied(UserDefaults::standard());
}

// The permission first, then the daemon's run and its status.
asio::awaitable<int> askThenServe(std::shared_ptr<PermissionsService> permissions, DaemonAnalytics& analytics,
                                  asio::awaitable<int> serving) {
    auto asking = askForTrust(std::move(permissions), analytics);
    co_await std::move(asking);
    co_return co_await std::move(serving);
}

} // namespace

std::optional<std::chrono::seconds> Kadro2PanelDaemon::idleTimeout(const char* text) {
    if (!text) return std::nullopt;
    long seconds = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), seconds);
    if (error != std::errc() || *end != '\0' || seconds < 1) return std::nullopt;
    return std::chrono::seconds(seconds);
}

std::chrono::seconds Kadro2PanelDaemon::idleTimeout() {
    return idleTimeout(std::getenv(idleTimeoutVariable)).value_or(defaultIdleTimeout);
}

int Kadro2PanelDaemon::main(std::span<const char* const> arguments) {
    using quillon::QuillonDaemon;
    if (asksForHelp(arguments)) {
        std::cout << usage << DaemonOverrides::description << std::flush;
        return 0;
    }
    const auto& wire = quillon::Kadro2Wire::standard();
    QuillonDaemon::installSelfIfAsked(wire.packaging(), arguments);
    if (const auto refused = DaemonOverrides::refusal()) {
        std::cerr << wire.packaging().executableName() << ": " << *refused << "\n";
        return badOverride;
    }

    asio::io_context io;
    MainExecutor::install(io.get_executor());
    PanelLegacyHelpers::removeInstalledCopies(wire.paths().daemonDirectory(), wire.legacyHelperDisplayNames(),
                                              std::string(quillon::Kadro2Wire::helperBundleIdentifier));
    // Extractions are kept for the panel; those older than a week go, off the main thread.
    asio::post(WorkerPool::shared(), [] { ExtractionFolderSweep::sweep(); });
    // Renamed AAF copies that an earlier run wrote beside their sources and never got to remove.
    AAFCopyLedger::sweep();

    DaemonContainer container;
    auto& analytics = DaemonAnalytics::shared();
    analytics.start();

    auto router = std::make_shared<PanelCommandRouter>(container, analytics);
    auto isBusy = [router] { return router->isBusy(); };
    // The daemon's run is joined by `io.run()`; an error that ends it is logged and fails the process.
    std::exception_ptr failure;
    int status = 0;
    auto serving = QuillonDaemon::main(wire.packaging(), router, QuillonDaemon::capabilities,
                                       {8, 64 * 1024 * 1024, "1.0.0", 8}, idleTimeout(), std::move(isBusy));
    asio::co_spawn(io, askThenServe(container.permissions, analytics, std::move(serving)),
                   [&failure, &status](std::exception_ptr error, int served) {
                       failure = error;
                       status = served;
                   });
    io.run();
    // No panel is served any more: the audio extracted for this run's analyses goes.
    if (const auto removed = ExtractionFolders::shared().removeAll())
        Log::aaf().info("Removed " + std::to_string(removed) + " extraction folder(s) at exit");
    // Work still on the pool (an analytics delivery, a sweep) ends before the exit handlers shut down
    // the libraries it uses.
    analytics.stop();
    WorkerPool::shutDown();
    if (!failure) return status;
    Log::general().error("the daemon stopped on an error: " + describeFailure(failure));
    return 1;
}

} // namespace kadro
