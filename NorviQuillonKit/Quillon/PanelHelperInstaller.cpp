/*
 * Replaces the installed helper bundle with an offered one when their identities differ. A call
 * passes from install onto the strand, where the worker pool first examines both copies without
 * changing anything. If they differ, the shutdown callback is awaited, and a second pool job
 * copies, checks and swaps. The offered identity read in the first job is carried into the second,
 * where the staged copy has to match it. Failures of the second job are logged and end as
 * QuillonError, whose kind the launcher uses to choose its next move.
 */
#include "NorviQuillonKit/Quillon/PanelHelperInstaller.h"

#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/QuillonWire/PanelFolderSwap.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <asio/this_coro.hpp>
#include <system_error>

namespace quillon {

namespace fs = std::filesystem;

namespace {

// An error for the log: its domain and numeric code.
std::string describeUnderlying(std::exception_ptr error) {
    // Rethrowing is the way to sort a stored exception by type; a std::system_error with generic
    // code 28 becomes "generic 28".
    try {
        std::rethrow_exception(error);
    } catch (const QuillonError& e) {
        if (!e.isHelper()) return "unknown 0";
        // The number is the offset from spawnFailed, which itself gives 0, so reordering the enum
        // changes what the log shows.
        const auto number = static_cast<int>(e.kind()) - static_cast<int>(QuillonError::Case::spawnFailed);
        return "PanelHelperError " + std::to_string(number);
    } catch (const std::system_error& e) {
        return std::string(e.code().category().name()) + " " + std::to_string(e.code().value());
    } catch (...) {
        return "unknown 0";
    }
}

kadro::LogChannel installerLogger(const std::string& subsystem) {
    return subsystem.empty() ? kadro::LogChannel("helper-installer")
                             : kadro::LogChannel(subsystem, "helper-installer");
}

} // namespace

// The offered bundle as examined before anything is changed.
struct PanelHelperInstaller::Offer {
    // This is the identity of the offered bundle, not of the copy already at the target.
    InstalledPanelHelperIdentity identity;
    fs::path target;
    bool alreadyInstalled = false;
};

std::shared_ptr<PanelHelperInstaller>
PanelHelperInstaller::make(kadro::Executor executor, PanelPaths paths, const PanelDaemonPackaging& metadata,
                           PanelHelperSignaturePolicy signaturePolicy,
                           std::optional<fs::path> applicationSupportRoot, std::string logSubsystem) {
    // The validator reads the paths, so it has to be built before they are moved into the
    // constructor below.
    auto validator = PanelHelperBundleValidator::forPaths(paths, metadata, std::move(signaturePolicy));
    return std::shared_ptr<PanelHelperInstaller>(
        new PanelHelperInstaller(std::move(executor), std::move(paths), std::move(validator),
                                 std::move(applicationSupportRoot), std::move(logSubsystem)));
}

// The logger is built from the member logSubsystem_, since the parameter has been moved from by
// then; this relies on logSubsystem_ being declared before logger_.
PanelHelperInstaller::PanelHelperInstaller(kadro::Executor executor, PanelPaths paths,
                                           PanelHelperBundleValidator validator,
                                           std::optional<fs::path> applicationSupportRoot,
                                           std::string logSubsystem)
    : strand_(asio::make_strand(executor)), paths_(std::move(paths)), validator_(std::move(validator)),
      applicationSupportRoot_(std::move(applicationSupportRoot)), logSubsystem_(std::move(logSubsystem)),
      logger_(installerLogger(logSubsystem_)) {}

fs::path PanelHelperInstaller::helperInstallURL() const {
    try {
        return applicationSupportRoot_ ? paths_.validatedHelperInstallURL(*applicationSupportRoot_)
                                       : paths_.validatedHelperInstallURL();
    } catch (const QuillonWireError&) {
        throw QuillonError::pathOutsideContainer();
    }
}

InstalledPanelHelperIdentity PanelHelperInstaller::installedIdentity() const {
    return validator_.validate(helperInstallURL());
}

asio::awaitable<InstalledPanelHelperIdentity> PanelHelperInstaller::install(fs::path from,
                                                                            Shutdown shutdown) {
    // This is no coroutine itself, so shared_from_this runs at the call and the returned awaitable
    // already owns the installer, even if it is awaited later.
    return installHeldBy(shared_from_this(), std::move(from), std::move(shutdown));
}

asio::awaitable<InstalledPanelHelperIdentity>
PanelHelperInstaller::installHeldBy(std::shared_ptr<PanelHelperInstaller> self, fs::path from,
                                    Shutdown shutdown) {
    // Named, not temporaries in the co_await: GCC 12 destroys such temporaries twice.
    auto body = self->installOnStrand(std::move(from), std::move(shutdown));
    // The body uses a bare this pointer; the self parameter in this frame keeps the object alive
    // until the body has finished.
    auto onStrand = kadro::isolated(self->strand_, std::move(body));
    co_return co_await std::move(onStrand);
}

asio::awaitable<InstalledPanelHelperIdentity> PanelHelperInstaller::installOnStrand(fs::path from,
                                                                                    Shutdown shutdown) {
    // An install that has begun runs to its end: the swap leaves no half-done state to cancel into.
    co_await asio::this_coro::reset_cancellation_state(asio::disable_cancellation());
    // Capturing by reference works here because from and offer live in this coroutine's frame,
    // which stays suspended while the pool job runs.
    const Offer offer =
        co_await kadro::runOn(kadro::WorkerPool::shared(), [this, &from] { return examine(from); });
    // Leaving before the shutdown call means a daemon running from an identical copy is not
    // disturbed.
    if (offer.alreadyInstalled) co_return offer.identity;
    // An empty callback is allowed and skipped; calling an empty std::function would throw.
    if (shutdown) {
        auto stopped = shutdown();
        co_await std::move(stopped);
    }
    co_await kadro::runOn(kadro::WorkerPool::shared(),
                          [this, &from, &offer] { replace(from, offer.identity, offer.target); });
    co_return offer.identity;
}

PanelHelperInstaller::Offer PanelHelperInstaller::examine(const fs::path& from) const {
    // Both calls stand outside the try, so a bad offered bundle or an unusable location ends the
    // install. The bundle is validated first, so its error wins when both would fail.
    Offer offer{validator_.validate(from), helperInstallURL()};
    try {
        offer.alreadyInstalled = validator_.validate(offer.target) == offer.identity;
    } catch (const std::exception&) {
        // A damaged or foreign copy is simply replaced.
    }
    return offer;
}

void PanelHelperInstaller::replace(const fs::path& from, const InstalledPanelHelperIdentity& offered,
                                   const fs::path& target) const {
    const fs::path parent = target.parent_path();
    try {
        // A failure here becomes copyFailed, the one kind for which the launcher lets the helper
        // install itself.
        PanelFolderSwap::createPrivateFolders(parent);
    } catch (const std::system_error& e) {
        logger_.error("the helper container could not be created (" + std::to_string(e.code().value()) + ")");
        throw QuillonError::copyFailed();
    }
    const fs::path staging = PanelFolderSwap::stagingPath(target);
    if (!PanelPaths::contains(parent, staging)) throw QuillonError::pathOutsideContainer();

    // Holds the phase reached, for the error line; the callback below advances it by reference.
    const char* step = "copy";
    try {
        const bool movedIn = PanelFolderSwap::copyIn(from, staging, target, [&] {
            step = "validate";
            // The staged copy is checked against the identity examined earlier, so a source that
            // changed in between is not swapped in.
            if (validator_.validate(staging) != offered) throw QuillonError::copyFailed();
            const auto existing = PanelHelperBundleValidator::linkType(target);
            // The file type at the target only picks the word for the log.
            step = existing == fs::file_type::not_found ? "move" : "replace";
        });
        if (!movedIn) throw QuillonError::invalidBundle();
    } catch (...) {
        const auto caught = std::current_exception();
        // QuillonErrors of the helper group keep their kind and everything else is reported as
        // copyFailed. The original exception stays in caught, so the log still names the cause,
        // such as "step copy, generic 28".
        QuillonError failure = QuillonError::copyFailed();
        try {
            std::rethrow_exception(caught);
        } catch (const QuillonError& e) {
            if (e.isHelper()) failure = e;
        } catch (...) {
        }
        logger_.error("the helper was not replaced: " + failure.description() + " (step " + step + ", " +
                      describeUnderlying(caught) + ")");
        throw failure;
    }
    logger_.notice("helper installed, version " + offered.bundleVersion);
}

} // namespace quillon
