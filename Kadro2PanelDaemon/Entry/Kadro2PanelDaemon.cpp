#include "Kadro2PanelDaemon/Entry/Kadro2PanelDaemon.h"

#include "Kadro2PanelDaemon/Analytics/DaemonAnalytics.h"
#include "Kadro2PanelDaemon/Composition/DaemonContainer.h"
#include "Kadro2PanelDaemon/Entry/PanelLegacyHelpers.h"
#include "Kadro2PanelDaemon/Kadro2Wire.h"
#include "Kadro2PanelDaemon/Router/PanelCommandRouter.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemon.h"

#include "KadroApp/AAF/ExtractionFolderSweep.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/WorkerPool.h"
#include "KadroShared/Core/Managers/UserDefaults.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace kadro {

std::chrono::seconds Kadro2PanelDaemon::idleTimeout() {
    const char* text = std::getenv(idleTimeoutVariable);
    if (!text) return defaultIdleTimeout;
    long seconds = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), seconds);
    if (error != std::errc() || *end != '\0' || seconds < 1) return defaultIdleTimeout;
    return std::chrono::seconds(seconds);
}

int Kadro2PanelDaemon::main(std::span<const char* const> arguments) {
    using quillon::QuillonDaemon;
    const auto& wire = Kadro2Wire::standard();
    QuillonDaemon::installSelfIfAsked(wire.packaging(), arguments);

    asio::io_context io;
    MainExecutor::install(io.get_executor());
    PanelLegacyHelpers::removeInstalledCopies(wire.paths().daemonDirectory(), wire.legacyHelperDisplayNames(),
                                              std::string(Kadro2Wire::helperBundleIdentifier));
    // Extractions are kept for the panel; those older than a week go, off the main thread.
    asio::post(WorkerPool::shared(), [] { ExtractionFolderSweep::sweep(); });

    DaemonContainer container;
    container.permissions->promptForAccessibilityPermission();
    auto& analytics = DaemonAnalytics::shared();
    analytics.start();
    if (!container.permissions->isTrusted()) analytics.accessibilityDenied(UserDefaults::standard());

    auto router = std::make_shared<PanelCommandRouter>(container, analytics);
    auto isBusy = [router] { return router->isBusy(); };
    asio::co_spawn(io,
                   QuillonDaemon::main(wire.packaging(), router, QuillonDaemon::capabilities,
                                       {8, 64 * 1024 * 1024, "1.0.0", 8}, idleTimeout(), std::move(isBusy)),
                   asio::detached);
    io.run();
    return 0;
}

} // namespace kadro
