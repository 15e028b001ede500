/*
 * Moves the interface calls onto the main executor, where the matching OnMain coroutines do the
 * work. Opening runs the readiness steps first, then asks for the session and polls isOpen until
 * the path matches. Reading asks for the session's identity before and after the text and the clip
 * list, so that the parts belong together. A refused opening or a failed read of the identity or
 * text is logged with its cause and thrown as a ProToolsSessionError.
 */
#include "KadroApp/ProTools/ProToolsSessionLoader.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/ProTools/ProToolsSessionError.h"

#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/ResolvedPath.h"

namespace kadro {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

void report(const ProToolsSessionLoading::Progress& progress, const std::string& text) {
    // Progress may be empty, and calling an empty function would throw.
    if (progress) progress(text);
}

} // namespace

ProToolsSessionLoader::Policy ProToolsSessionLoader::Policy::standard(std::shared_ptr<Clock> clock) {
    // Each wait takes its limit first and its interval second: 180 s at 2 s leaves room for about
    // 90 checks, 60 s at 500 ms for about 120.
    return Policy{ConditionWait{180s, 2s, clock}, ConditionWait{60s, 500ms, clock}};
}

ProToolsSessionLoader::ProToolsSessionLoader(std::shared_ptr<ProToolsSessionControlling> session,
                                             IsRunning isRunning, Launch launch, Policy policy)
    : session_(std::move(session)), isRunning_(std::move(isRunning)), launch_(std::move(launch)),
      policy_(std::move(policy)) {}

std::shared_ptr<ProToolsSessionLoader>
ProToolsSessionLoader::make(std::shared_ptr<ProToolsSessionControlling> session, WorkspaceBackend& workspace,
                            Policy policy) {
    auto isRunning = [&workspace] { return norvi::protools::ProToolsAppIdentity::isRunning(workspace); };
    auto launch = [&workspace] { return launchProTools(workspace); };
    return make(std::move(session), std::move(isRunning), std::move(launch), std::move(policy));
}

std::shared_ptr<ProToolsSessionLoader>
ProToolsSessionLoader::make(std::shared_ptr<ProToolsSessionControlling> session, IsRunning isRunning,
                            Launch launch, Policy policy) {
    return makeMainBound<ProToolsSessionLoader>(std::move(session), std::move(isRunning), std::move(launch),
                                                std::move(policy));
}

asio::awaitable<void> ProToolsSessionLoader::ensureReady(Progress progress) {
    // Held in this frame, `self` keeps the loader alive while the inner coroutine, which has only
    // a plain `this`, is suspended. The inner body does not start until it is awaited. open and
    // read rely on the same two points.
    auto self = shared_from_this();
    auto work = self->ensureReadyOnMain(std::move(progress));
    co_await isolated(MainExecutor::get(), std::move(work));
}

asio::awaitable<void> ProToolsSessionLoader::open(fs::path session, Progress progress) {
    auto self = shared_from_this();
    auto work = self->openOnMain(std::move(session), std::move(progress));
    co_await isolated(MainExecutor::get(), std::move(work));
}

asio::awaitable<LoadedProToolsSession> ProToolsSessionLoader::read() {
    auto self = shared_from_this();
    auto work = self->readOnMain();
    co_return co_await isolated(MainExecutor::get(), std::move(work));
}

asio::awaitable<void> ProToolsSessionLoader::ensureReadyOnMain(Progress progress) {
    // The copy keeps the callable alive in this frame while its coroutine runs, even if the member
    // is reassigned meanwhile. With a hook set, the local check, launch and wait are all skipped.
    if (auto hook = remoteEnsureReady) {
        auto handing = hook();
        co_await std::move(handing);
        co_return;
    }
    auto looking = isRunning_();
    const bool wasRunning = co_await std::move(looking);
    if (!wasRunning) {
        report(progress, "Launching Pro Tools…");
        auto launching = launch_();
        if (!co_await std::move(launching)) throw ProToolsSessionError::proToolsNotInstalled();
    }
    // One check before the wait, so an application that already answers causes no waiting message.
    auto asking = session_->isReady();
    if (co_await std::move(asking)) co_return;
    report(progress, wasRunning ? "Waiting for Pro Tools to respond…"
                                : "Waiting for Pro Tools to start — this can take a while…");
    auto session = session_;
    auto waiting = policy_.launchWait.until([session] { return session->isReady(); });
    if (co_await std::move(waiting)) co_return;
    co_await endIfCancelled(); // a stop is no launch that failed
    Log::ptsl().error("[Zedizove] Pro Tools did not become ready");
    throw ProToolsSessionError::proToolsDidNotStart();
}

asio::awaitable<void> ProToolsSessionLoader::openOnMain(fs::path session, Progress progress) {
    const std::string name = session.filename().string();
    if (auto hook = remoteOpen) {
        report(progress, "Opening " + name + "…");
        auto handing = hook(session);
        co_await std::move(handing);
        co_return;
    }
    // Called directly rather than through ensureReady, since this already runs on the main
    // executor. A remoteEnsureReady hook still applies here when only remoteOpen is unset.
    auto readying = ensureReadyOnMain(progress);
    co_await std::move(readying);
    // A session that is already open is left as it is, and no opening message is reported.
    auto checking = isOpen(session);
    if (co_await std::move(checking)) {
        Log::ptsl().info("[Zedizove] " + name + " is already the open session");
        co_return;
    }
    report(progress, "Opening " + name + "…");
    std::exception_ptr refused;
    try {
        auto opening = session_->openSession(session.string());
        co_await std::move(opening);
    } catch (const std::exception&) {
        refused = std::current_exception();
    }
    // The cause goes to the log only; the caller gets an error that carries just the file name.
    if (refused) {
        Log::ptsl().error("[Zedizove] Pro Tools refused to open " + name + ": " + describeFailure(refused));
        throw ProToolsSessionError::sessionDidNotOpen(name);
    }
    // The open command returning does not count as success: only the reported path does. A failed
    // check reads as not open yet, so the wait goes on to its next try. The lambda owns a copy of
    // the path because isOpen takes it by reference.
    auto waiting = policy_.openWait.until([this, session] { return isOpen(session); });
    if (co_await std::move(waiting)) {
        Log::ptsl().info("[Zedizove] Opened " + name);
        co_return;
    }
    // The wait can also end without success because the caller was cancelled; that must leave as
    // an abort, before the failure is logged and thrown.
    co_await endIfCancelled();
    Log::ptsl().error("[Zedizove] Pro Tools did not switch to " + name);
    throw ProToolsSessionError::sessionDidNotOpen(name);
}

asio::awaitable<LoadedProToolsSession> ProToolsSessionLoader::readOnMain() {
    auto asking = askCurrentSession();
    const auto identity = co_await std::move(asking);
    if (!identity) throw ProToolsSessionError::noSession();

    std::string report;
    try {
        auto exporting = session_->sessionReport();
        report = co_await std::move(exporting);
    } catch (const std::exception&) {
        const auto detail = describeFailure(std::current_exception());
        Log::ptsl().error("[Zedizove] Could not export the session as text: " + detail);
        throw ProToolsSessionError::unreadable(detail);
    }
    LoadedProToolsSession loaded;
    loaded.text = norvi::protools::SessionTextParser::parse(report);

    // The clip list is optional: if it fails, rows stays empty and the session is returned with
    // its text but no source ranges.
    std::vector<norvi::protools::PTSLClipListEntry> rows;
    try {
        auto listing = session_->clipList();
        rows = co_await std::move(listing);
    } catch (const std::exception&) {
        Log::ptsl().info("[Zedizove] Clip List unavailable, reading without source points: " +
                         describeFailure(std::current_exception()));
    }
    // A row needs both ends to give a range. Ranges are keyed by clip name, so of two rows with
    // one name, say 0 to 100 and then 200 to 300, the later one stays.
    for (const auto& row : rows)
        if (row.sourceStartSample && row.sourceEndSample)
            loaded.sourceRanges[row.name] = ClipSourceRange{*row.sourceStartSample, *row.sourceEndSample};

    // Text and clip list must describe one session: another one opened meanwhile is not read.
    auto askingAgain = askCurrentSession();
    const auto after = co_await std::move(askingAgain);
    // Both sides are optionals, so a session that is gone by now differs too. This check has to
    // stay after the last read from Pro Tools, or a switch during that read would go unnoticed.
    if (after != identity) {
        Log::ptsl().error("[Zedizove] The open session changed while it was read");
        throw ProToolsSessionError::unreadable("the open session changed while it was read");
    }

    Log::ptsl().info("[Zedizove] Session " + Log::quoted(loaded.text.sessionName) + ": " +
                     std::to_string(loaded.text.tracks.size()) + " tracks, " +
                     std::to_string(loaded.text.clipFiles.size()) + " clip files, " +
                     std::to_string(loaded.sourceRanges.size()) + " source ranges");
    co_return loaded;
}

// An empty answer passes through unlogged; readOnMain decides what it means for the first and the
// second call.
asio::awaitable<std::optional<ProToolsSessionIdentity>> ProToolsSessionLoader::askCurrentSession() {
    try {
        auto asking = session_->currentSession();
        co_return co_await std::move(asking);
    } catch (const std::exception&) {
        const auto detail = describeFailure(std::current_exception());
        Log::ptsl().error("[Zedizove] Could not ask Pro Tools for its session: " + detail);
        throw ProToolsSessionError::unreadable(detail);
    }
}

// Unlike askCurrentSession, this turns a failure into false, because a throw would break off the
// wait that polls it. The path is held by reference across the suspension, so the caller must keep
// it alive until the result is in.
asio::awaitable<bool> ProToolsSessionLoader::isOpen(const fs::path& session) {
    std::optional<ProToolsSessionIdentity> current;
    try {
        auto reading = session_->currentSession();
        current = co_await std::move(reading);
    } catch (const std::exception&) {
        co_return false;
    }
    // An empty path stands for no reported session and must not be resolved and compared as if it
    // named a file.
    co_return current && !current->path.empty() && samePath(current->path, session.string());
}

asio::awaitable<bool> ProToolsSessionLoader::launchProTools(WorkspaceBackend& workspace) {
    std::optional<fs::path> url;
    // Candidates are tried in list order and the first with an application URL is taken. If that
    // one then fails to start, the later ones are not tried.
    for (const auto candidate : norvi::protools::ProToolsAppIdentity::bundleIdentifierCandidates) {
        auto finding = workspace.applicationURL(std::string(candidate));
        url = co_await std::move(finding);
        if (url) break;
    }
    if (!url) co_return false;
    auto launching = workspace.openApplication(*url);
    const auto result = co_await std::move(launching);
    if (result.application) co_return true;
    Log::ptsl().error("[Zedizove] Could not launch Pro Tools: " + result.error);
    co_return false;
}

bool ProToolsSessionLoader::samePath(const std::string& a, const std::string& b) {
    // Both sides are resolved, so without links /S/a/../Mix.ptx equals /S/Mix.ptx, while
    // /S/mix.ptx does not.
    return resolvedPath(a).string() == resolvedPath(b).string();
}

} // namespace kadro
