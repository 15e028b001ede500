#pragma once
#include "NorviQuillonKit/Quillon/InstalledPanelHelperIdentity.h"
#include "NorviQuillonKit/Quillon/PanelHelperBundleValidator.h"
#include "NorviQuillonKit/Quillon/PanelHelperSignaturePolicy.h"
#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/LogChannel.h"

#include <asio/awaitable.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillon {

// Puts the shipped helper bundle at its install location under the application-support root
// (<root>/<container>/PanelDaemon/<display name>.app). An installed copy with the same identity is
// left alone; any other is replaced through a staging folder beside it and swapped in one step, so the
// install location always holds a complete copy. Calls run one at a time on the installer's own strand;
// file work runs on the shared worker pool. Logs under the category "helper-installer".
class PanelHelperInstaller : public std::enable_shared_from_this<PanelHelperInstaller> {
public:
    // Awaited once before an installed copy is replaced, so that a running daemon can be asked to stop.
    using Shutdown = std::function<asio::awaitable<void>()>;

    // Of `metadata` only the bundle identifier is used. Without `applicationSupportRoot` the user's
    // application-support folder is the root.
    static std::shared_ptr<PanelHelperInstaller>
    make(kadro::Executor executor, PanelPaths paths, const PanelDaemonPackaging& metadata,
         PanelHelperSignaturePolicy signaturePolicy,
         std::optional<std::filesystem::path> applicationSupportRoot = std::nullopt,
         std::string logSubsystem = {});

    const PanelPaths& paths() const { return paths_; }
    const PanelHelperBundleValidator& validator() const { return validator_; }
    const std::optional<std::filesystem::path>& applicationSupportRoot() const {
        return applicationSupportRoot_;
    }

    // The validated install location; throws QuillonError::pathOutsideContainer when it cannot be
    // formed (an unsafe name, or folders linked out of the root).
    std::filesystem::path helperInstallURL() const;

    // Validates the installed copy; throws what validation throws, or pathOutsideContainer.
    InstalledPanelHelperIdentity installedIdentity() const;

    // Installs `from` unless an identical copy is installed, and returns its identity. Throws
    // QuillonError only: the offered bundle's validation error, pathOutsideContainer, or
    // copyFailed (also when the copy, its check or the swap fails; the staging folder is removed).
    asio::awaitable<InstalledPanelHelperIdentity> install(std::filesystem::path from, Shutdown shutdown);

private:
    PanelHelperInstaller(kadro::Executor executor, PanelPaths paths, PanelHelperBundleValidator validator,
                         std::optional<std::filesystem::path> applicationSupportRoot,
                         std::string logSubsystem);

    struct Offer;
    // The coroutines hold the installer: a call outlives the caller's reference.
    static asio::awaitable<InstalledPanelHelperIdentity>
    installHeldBy(std::shared_ptr<PanelHelperInstaller> self, std::filesystem::path from, Shutdown shutdown);
    asio::awaitable<InstalledPanelHelperIdentity> installOnStrand(std::filesystem::path from,
                                                                  Shutdown shutdown);
    Offer examine(const std::filesystem::path& from) const;
    void replace(const std::filesystem::path& from, const InstalledPanelHelperIdentity& offered,
                 const std::filesystem::path& target) const;

    kadro::Strand strand_;
    PanelPaths paths_;
    PanelHelperBundleValidator validator_;
    std::optional<std::filesystem::path> applicationSupportRoot_;
    std::string logSubsystem_;
    kadro::LogChannel logger_;
};

} // namespace quillon
