// The background daemon: serves the user's panel socket until it is idle or asked to shut down.
#include "Kadro2PanelDaemon/Analytics/DaemonAnalytics.h"
#include "Kadro2PanelDaemon/Kadro2Wire.h"
#include "Kadro2PanelDaemon/UnboundCommandRouter.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemon.h"

#include "KadroApp/AAF/ExtractionFolderSweep.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/WorkerPool.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::chrono::seconds defaultIdleTimeout{300};

// KADRO_IDLE_TIMEOUT_S, a whole number of seconds above 0, shortens the idle check for tests.
std::chrono::seconds idleTimeout() {
    const char* text = std::getenv("KADRO_IDLE_TIMEOUT_S");
    if (!text) return defaultIdleTimeout;
    long seconds = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), seconds);
    if (error != std::errc() || *end != '\0' || seconds < 1) return defaultIdleTimeout;
    return std::chrono::seconds(seconds);
}

} // namespace

int main(int argc, char** argv) {
    using quillon::QuillonDaemon;
    const auto& wire = kadro::Kadro2Wire::standard();
    QuillonDaemon::installSelfIfAsked(
        wire.packaging(),
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    kadro::DaemonAnalytics::shared().start();
    asio::io_context io;
    kadro::MainExecutor::install(io.get_executor());
    // Extractions are kept for the panel; those older than a week go, off the main thread.
    asio::post(kadro::WorkerPool::shared(), [] { kadro::ExtractionFolderSweep::sweep(); });
    // Nothing runs jobs yet, so the application is never busy.
    auto isBusy = [] { return false; };
    asio::co_spawn(io,
                   QuillonDaemon::main(
                       wire.packaging(), std::make_shared<kadro::UnboundCommandRouter>(),
                       QuillonDaemon::capabilities, {8, 64 * 1024 * 1024, "1.0.0", 8}, idleTimeout(), isBusy),
                   asio::detached);
    io.run();
    return 0;
}
