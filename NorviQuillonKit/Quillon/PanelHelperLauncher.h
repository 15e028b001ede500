#pragma once
#include "NorviQuillonKit/Quillon/PanelHelperInstaller.h"
#include "NorviQuillonKit/Quillon/PanelHelperSignaturePolicy.h"
#include "NorviQuillonKit/Quillon/PanelHelperStarting.h"
#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/LogChannel.h"

#include <asio/awaitable.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillon {

// Installs the helper bundle that ships with the panel and starts the installed daemon as a process of
// its own (a new session, standard streams on /dev/null, no descriptor of this process inherited).
// When this process cannot write the install location, the shipped helper is started once with
// "--quillon-install-self" to copy itself, and waited for (at most 30 s on the clock; then killed and
// reaped). Started daemons are reaped when they exit. Calls run one at a time on the launcher's own
// strand; logs under the category "helper-launcher".
class PanelHelperLauncher final : public PanelHelperStarting,
                                  public std::enable_shared_from_this<PanelHelperLauncher> {
public:
    static constexpr kadro::Duration selfInstallTimeout = std::chrono::seconds(30);

    // The shipped bundle is looked for in the plug-in bundle's "Contents/Resources", beside and above the
    // library holding this code, then in `additionalSourceBundles` in order. `shutdown` goes to the
    // installer (default: does nothing).
    static std::shared_ptr<PanelHelperLauncher>
    make(kadro::Executor executor, PanelPaths paths, const PanelDaemonPackaging& metadata,
         PanelHelperSignaturePolicy signaturePolicy,
         std::vector<std::filesystem::path> additionalSourceBundles = {},
         std::optional<std::filesystem::path> applicationSupportRoot = std::nullopt,
         std::string logSubsystem = {}, PanelHelperInstaller::Shutdown shutdown = {},
         std::shared_ptr<kadro::Clock> clock = kadro::ContinuousClock::shared());

    const PanelHelperInstaller& installer() const { return *installer_; }

    // Installs when needed and starts one daemon; returns its process id. Throws QuillonError.
    // Not interrupted by the caller's cancellation: an install or self-install runs to its end.
    asio::awaitable<std::int32_t> installAndStartProcess();

    // The same as a yes or no for the daemon client: false after one error line.
    asio::awaitable<bool> installAndStart() override;

    // The first shipped helper bundle found (a real folder, links not followed), or none.
    std::optional<std::filesystem::path> packagedHelperBundleURL() const;

private:
    PanelHelperLauncher(kadro::Executor executor, PanelPaths paths,
                        std::shared_ptr<PanelHelperInstaller> installer,
                        std::vector<std::filesystem::path> additionalSourceBundles,
                        PanelHelperInstaller::Shutdown shutdown, std::shared_ptr<kadro::Clock> clock,
                        const std::string& logSubsystem);

    // The coroutines hold the launcher: a call outlives the caller's reference.
    static asio::awaitable<std::int32_t> processStartedBy(std::shared_ptr<PanelHelperLauncher> self);
    static asio::awaitable<bool> startedBy(std::shared_ptr<PanelHelperLauncher> self);
    asio::awaitable<std::int32_t> installAndStartOnStrand();
    asio::awaitable<void> installThroughHelper(std::filesystem::path shipped);
    std::int32_t spawn();

    kadro::Executor executor_;
    kadro::Strand strand_;
    PanelPaths paths_;
    std::shared_ptr<PanelHelperInstaller> installer_;
    std::vector<std::filesystem::path> additionalSourceBundles_;
    PanelHelperInstaller::Shutdown shutdown_;
    std::shared_ptr<kadro::Clock> clock_;
    kadro::LogChannel logger_;
};

} // namespace quillon
