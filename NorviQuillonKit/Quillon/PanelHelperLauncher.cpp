/*
 * Brings the shipped helper bundle to its install location and starts the daemon from there. Both
 * public entry points lead through processStartedBy onto the strand, where installAndStartOnStrand
 * finds the bundle, runs the installer and, if that reports copyFailed, has the helper install
 * itself. The last step, spawn, validates whatever is then installed, starts it and hands the
 * process to a reaping watch. File checks and the daemon start run on the worker pool, so the
 * strand's thread is not blocked by them.
 */
#include "NorviQuillonKit/Quillon/PanelHelperLauncher.h"

#include "NorviQuillonKit/Quillon/PanelBundleContext.h"
#include "NorviQuillonKit/Quillon/PanelHelperProcess.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/QuillonWire/PanelHelperSelfInstall.h"

#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <asio/this_coro.hpp>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>

namespace quillon {

namespace fs = std::filesystem;

namespace {

bool launcherIsFolder(const fs::path& path) {
    std::error_code error;
    // symlink_status describes a link itself, so a link to a folder does not count. The error-code
    // overload turns a missing or unreadable path into false instead of an exception.
    return fs::symlink_status(path, error).type() == fs::file_type::directory && !error;
}

// The file of the loaded image that holds this code, when the loader knows it as an absolute path.
std::optional<fs::path> launcherImagePath() {
    Dl_info info{};
    // Looking up this function's own address yields the library it was linked into, or the main
    // program when linked there. The loader may report a relative name, which would depend on the
    // working directory and is therefore dropped.
    if (!::dladdr(reinterpret_cast<void*>(&launcherImagePath), &info) || !info.dli_fname) return std::nullopt;
    fs::path image(info.dli_fname);
    if (!image.is_absolute()) return std::nullopt;
    return image;
}

kadro::LogChannel launcherLogger(const std::string& subsystem) {
    return subsystem.empty() ? kadro::LogChannel("helper-launcher")
                             : kadro::LogChannel(subsystem, "helper-launcher");
}

// Some systems let a spawned helper answer for its own privacy prompts through a private call; where
// the call exists it is used, otherwise the helper starts without it.
void disclaimResponsibility(posix_spawnattr_t& attributes, const kadro::LogChannel& logger) {
    using Disclaim = int (*)(posix_spawnattr_t*, int);
    // The symbol is looked up at run time because linking to it directly would keep the code from
    // loading where it does not exist.
    auto* disclaim =
        reinterpret_cast<Disclaim>(::dlsym(RTLD_DEFAULT, "responsibility_spawnattrs_setdisclaim"));
    if (!disclaim) { // always so on Linux: a notice, not a fault
        logger.notice(
            "responsibility_spawnattrs_setdisclaim is unavailable — the helper will inherit the host as "
            "its responsible process, so its permission prompts will name the HOST");
        return;
    }
    // A refusal is only logged; the spawn goes ahead with the attributes as they are.
    if (const int result = disclaim(&attributes, 1); result != 0)
        logger.error("could not disclaim TCC responsibility (" + std::to_string(result) + ")");
}

} // namespace

std::shared_ptr<PanelHelperLauncher>
PanelHelperLauncher::make(kadro::Executor executor, PanelPaths paths, const PanelDaemonPackaging& metadata,
                          PanelHelperSignaturePolicy signaturePolicy,
                          std::vector<fs::path> additionalSourceBundles,
                          std::optional<fs::path> applicationSupportRoot, std::string logSubsystem,
                          PanelHelperInstaller::Shutdown shutdown, std::shared_ptr<kadro::Clock> clock) {
    // Executor, paths and logSubsystem are copied here because the launcher's constructor needs
    // them again; the policy and the root are moved, as nothing uses them afterwards.
    auto installer = PanelHelperInstaller::make(executor, paths, metadata, std::move(signaturePolicy),
                                                std::move(applicationSupportRoot), logSubsystem);
    return std::shared_ptr<PanelHelperLauncher>(new PanelHelperLauncher(
        std::move(executor), std::move(paths), std::move(installer), std::move(additionalSourceBundles),
        std::move(shutdown), std::move(clock), logSubsystem));
}

PanelHelperLauncher::PanelHelperLauncher(kadro::Executor executor, PanelPaths paths,
                                         std::shared_ptr<PanelHelperInstaller> installer,
                                         std::vector<fs::path> additionalSourceBundles,
                                         PanelHelperInstaller::Shutdown shutdown,
                                         std::shared_ptr<kadro::Clock> clock, const std::string& logSubsystem)
    : executor_(executor), strand_(asio::make_strand(executor)), paths_(std::move(paths)),
      installer_(std::move(installer)), additionalSourceBundles_(std::move(additionalSourceBundles)),
      shutdown_(std::move(shutdown)), clock_(std::move(clock)), logger_(launcherLogger(logSubsystem)) {
    // From here on shutdown_ can be called without a check.
    if (!shutdown_) shutdown_ = []() -> asio::awaitable<void> { co_return; };
}

// Collects candidates in order of preference and returns the first that is a real folder. Its
// contents are not examined here; validation follows when the bundle is installed.
std::optional<fs::path> PanelHelperLauncher::packagedHelperBundleURL() const {
    std::vector<fs::path> candidates;
    // Here the name is rebuilt as stem plus ".app", so both "X" and "X.app" give "X.app"; the
    // later candidates use helperAppName unchanged.
    if (const auto plugin = PanelBundleContext::pluginBundle())
        candidates.push_back(plugin->path() / "Contents" / "Resources" /
                             (fs::path(paths_.helperAppName).stem().string() + ".app"));
    if (const auto image = launcherImagePath()) {
        // For an image at /a/Contents/MacOS/lib this gives /a/Contents/Resources/<name>, and the
        // next line gives /a/Contents/MacOS/<name>.
        candidates.push_back(image->parent_path().parent_path() / "Resources" / paths_.helperAppName);
        candidates.push_back(image->parent_path() / paths_.helperAppName);
    }
    candidates.insert(candidates.end(), additionalSourceBundles_.begin(), additionalSourceBundles_.end());
    for (const auto& candidate : candidates)
        if (launcherIsFolder(candidate)) return candidate;
    return std::nullopt;
}

asio::awaitable<bool> PanelHelperLauncher::installAndStart() {
    return startedBy(shared_from_this());
}

asio::awaitable<std::int32_t> PanelHelperLauncher::installAndStartProcess() {
    return processStartedBy(shared_from_this());
}

asio::awaitable<bool> PanelHelperLauncher::startedBy(std::shared_ptr<PanelHelperLauncher> self) {
    // Every exception stops here and becomes false, so a caller that needs the reason has to use
    // installAndStartProcess.
    try {
        auto started = processStartedBy(self);
        co_await std::move(started);
        co_return true;
    } catch (const QuillonError& e) {
        self->logger_.error("the helper did not start: " + e.description());
    } catch (...) {
        self->logger_.error("the helper did not start");
    }
    co_return false;
}

asio::awaitable<std::int32_t>
PanelHelperLauncher::processStartedBy(std::shared_ptr<PanelHelperLauncher> self) {
    // Named, not temporaries in the co_await: GCC 12 destroys such temporaries twice.
    auto body = self->installAndStartOnStrand();
    auto onStrand = kadro::isolated(self->strand_, std::move(body));
    co_return co_await std::move(onStrand);
}

asio::awaitable<std::int32_t> PanelHelperLauncher::installAndStartOnStrand() {
    // Without this, a cancelled caller could abandon the sequence between installing and starting.
    co_await asio::this_coro::reset_cancellation_state(asio::disable_cancellation());
    // Finding no shipped bundle is not an error: the flow goes on to spawn, which starts a copy
    // installed earlier or throws if that copy does not validate.
    const auto shipped = packagedHelperBundleURL();
    if (!shipped) {
        logger_.notice("no packaged helper bundle to install from");
    } else {
        // The flag carries the decision out of the handler, because co_await is not allowed inside
        // a catch block.
        bool hostCannotInstall = false;
        try {
            fs::path from = *shipped;
            // A copy is handed over, since shutdown_ is needed again on the next call.
            PanelHelperInstaller::Shutdown shutdown = shutdown_;
            auto installed = installer_->install(std::move(from), std::move(shutdown));
            co_await std::move(installed);
        } catch (const QuillonError& e) {
            // Other kinds, such as an invalid bundle, are passed on: running the same bundle's own
            // installer is tried only when copying failed.
            if (e.kind() != QuillonError::Case::copyFailed) throw;
            hostCannotInstall = true;
        }
        if (hostCannotInstall) {
            logger_.notice("the host could not install the helper; asking the helper to install itself");
            fs::path from = *shipped;
            auto selfInstalled = installThroughHelper(std::move(from));
            co_await std::move(selfInstalled);
        }
    }
    // Validation and posix_spawn block, so they run on the pool.
    co_return co_await kadro::runOn(kadro::WorkerPool::shared(), [this] { return spawn(); });
}

std::int32_t PanelHelperLauncher::spawn() {
    // The installed copy is validated right before each start, also when the installer has just
    // found it identical.
    const fs::path installed = installer_->helperInstallURL();
    try {
        installer_->validator().validate(installed);
    } catch (const QuillonError&) {
        throw;
    } catch (const std::exception&) {
        // Other exceptions are translated so that callers see a QuillonError.
        throw QuillonError::invalidBundle();
    }
    const fs::path executable = paths_.daemonExecutableURL(installed);
    // The executable path has to stay inside the bundle just validated, or that validation would
    // say nothing about the file being started.
    if (!PanelPaths::contains(installed, executable)) throw QuillonError::pathOutsideContainer();
    try {
        auto process = PanelHelperProcess::spawn(
            executable, {}, true, [this](posix_spawnattr_t& a) { disclaimResponsibility(a, logger_); });
        // The pid is read before the process object is moved into the watch.
        const std::int32_t pid = process.pid();
        logger_.notice("helper started (pid " + std::to_string(pid) + ")");
        // The watch runs on the plain executor rather than the strand, and lasts as long as the
        // daemon does.
        PanelHelperProcess::reapWhenExited(std::move(process), executor_);
        return pid;
    } catch (const QuillonError& e) {
        logger_.error("posix_spawn refused the helper (errno " + std::to_string(e.errorNumber()) + ")");
        throw;
    }
}

asio::awaitable<void> PanelHelperLauncher::installThroughHelper(fs::path shipped) {
    const auto& validator = installer_->validator();
    // Validation comes before any code from the shipped bundle is run, and its result is kept for
    // the comparison at the end.
    const InstalledPanelHelperIdentity identity = co_await kadro::runOn(
        kadro::WorkerPool::shared(), [&validator, &shipped] { return validator.validate(shipped); });
    const fs::path executable = paths_.daemonExecutableURL(shipped);
    if (!PanelPaths::contains(shipped, executable)) throw QuillonError::pathOutsideContainer();

    // An optional lets the child be created inside the try and used after it; emplace is needed
    // because the type has no assignment.
    std::optional<PanelHelperProcess> child;
    try {
        child.emplace(
            PanelHelperProcess::spawn(executable, {std::string(PanelHelperSelfInstall::argument)}, false,
                                      [this](posix_spawnattr_t& a) { disclaimResponsibility(a, logger_); }));
    } catch (const QuillonError& e) {
        logger_.error("posix_spawn refused the self-install (errno " + std::to_string(e.errorNumber()) + ")");
        throw;
    }

    std::optional<int> status;
    try {
        // The launcher's strand is free while this waits, but the wait itself is bounded by
        // selfInstallTimeout.
        status = co_await child->waitForExit(*clock_, selfInstallTimeout);
    } catch (const std::system_error& e) {
        logger_.error("lost the self-install process (errno " + std::to_string(e.code().value()) + ")");
        throw QuillonError::copyFailed();
    }
    // No status means the time ran out. The child is killed and reaped before the error is thrown,
    // so it cannot go on writing to the install location or remain as a zombie.
    if (!status) {
        child->killAndReap();
        logger_.error("the self-install did not finish in time");
        throw QuillonError::copyFailed();
    }
    // This is the raw wait status, so on Linux an exit code of 1 is logged as 256 and death by
    // signal 9 as 9.
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        logger_.error("the self-install failed (status " + std::to_string(*status) + ")");
        throw QuillonError::copyFailed();
    }

    // An exit code of 0 is not taken as proof: the installed copy is read back and must have the
    // identity of the shipped one.
    const InstalledPanelHelperIdentity installed = co_await kadro::runOn(
        kadro::WorkerPool::shared(), [this] { return installer_->installedIdentity(); });
    if (installed != identity) {
        logger_.error("the self-install left a different helper in place");
        throw QuillonError::copyFailed();
    }
    logger_.notice("helper installed by itself");
}

} // namespace quillon
