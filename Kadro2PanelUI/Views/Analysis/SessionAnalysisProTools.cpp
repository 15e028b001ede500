// The run of a Pro Tools session: the session opened (a file) or taken as it is (the current one),
// read into the payload an AAF gives, its MXF media made playable one file at a time, classified.
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "Kadro2PanelUI/Core/AAF/AAFSessionMapper.h"
#include "Kadro2PanelUI/Core/PTX/ProToolsSessionMedia.h"

#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {
namespace {

// Stands in for errors whose own text isn't meant for the user, and for a missing session loader.
const char* const proToolsUnreadableSession = "Couldn't read the current Pro Tools session.";

// The loader's own failures, whose message the user reads.
bool isLoadingFailure(ProToolsSessionFailure failure) {
    switch (failure) {
    case ProToolsSessionFailure::sessionDidNotOpen:
    case ProToolsSessionFailure::unreadable:
    case ProToolsSessionFailure::proToolsNotInstalled:
    case ProToolsSessionFailure::proToolsDidNotStart:
    case ProToolsSessionFailure::noSession: return true;
    // Any other kind gets the general sentence in `failLoading` instead of its own message.
    default: return false;
    }
}

} // namespace

// Rethrows to learn the error's type, so `error` must not be null. Whatever text is shown, the
// original error goes on to `fail`.
void SessionAnalysis::failLoading(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProToolsSessionError& e) {
        fail(AnalysisStep::reading, isLoadingFailure(e.kind()) ? e.message() : proToolsUnreadableSession, error);
    } catch (...) {
        fail(AnalysisStep::reading, proToolsUnreadableSession, error);
    }
}

// False means the run must stop, either because opening failed, already reported through
// `failLoading`, or because it was cancelled.
asio::awaitable<bool> SessionAnalysis::openSession(const ZedizoveSource& source) {
    const auto* file = std::get_if<ZedizoveSource::SessionFile>(&source.value);
    // The current session is already open, so there is nothing to load, only a waiting line to
    // clear.
    if (!file) {
        setWaitingLine(std::nullopt);
        co_return true;
    }
    try {
        // The loader reports its progress as text, shown as the waiting line; the weak pointer
        // lets a late report find the analysis gone.
        co_await services_.sessionLoader->open(file->url, [weak = weak_from_this()](const std::string& text) {
            if (auto self = weak.lock()) self->setWaitingLine(text);
        });
    } catch (const std::exception&) {
        failLoading(std::current_exception());
        co_return false;
    }
    if (isCancelled_) co_return false;
    setWaitingLine(std::nullopt);
    co_return true;
}

std::string SessionAnalysis::otherJobLine(const PanelJobStatus& status) {
    // Jobs always name their session; without one, a session change runs.
    if (!status.sessionName)
        return "Another Kadro panel is changing the Pro Tools session. The session is read when that ends.";
    const std::string what = status.isOrganising ? "organising " : "importing into ";
    return "Another Kadro panel is " + what + Log::quoted(*status.sessionName) +
           ". The session is read when that job ends.";
}

// Asks, and while a job runs, pauses for `jobStatusPoll` and asks again. Without a status service
// it lets the run through at once.
asio::awaitable<bool> SessionAnalysis::waitForOtherJob() {
    if (!services_.jobStatus) co_return true;
    for (;;) {
        PanelJobStatus status;
        try {
            auto asking = services_.jobStatus();
            status = co_await std::move(asking);
        } catch (const std::exception& e) {
            // A daemon that cannot answer holds nothing back: the read reports its own failures.
            Log::general().error(std::string("[Analysis] Job status unknown: ") + e.what());
            break;
        }
        // Cancellation can come during either wait, the question or the pause, so it is tested
        // after both.
        if (isCancelled_) co_return false;
        if (!status.isRunning) break;
        // Set again each round, so the notice follows when one job ends and another begins.
        setOtherJobNotice(otherJobLine(status));
        auto pause = services_.clock->sleep(services_.jobStatusPoll);
        co_await std::move(pause);
        if (isCancelled_) co_return false;
    }
    // Reached when no job runs and also when the question failed, so an earlier notice doesn't
    // linger in either case.
    setOtherJobNotice(std::nullopt);
    co_return true;
}

// Gives back the project unchanged when there is no converter or no MXF source. Otherwise it swaps
// the copies into the payload and maps that anew, so the project is derived from the replaced
// paths. `cancelled` is a separate flag because a project is returned in every case.
asio::awaitable<Project> SessionAnalysis::playable(morvane::AAFSessionPayload payload, Project project,
                                                   bool& cancelled) {
    const auto paths = ProToolsSessionMedia::mxfPaths(payload);
    if (!services_.converter || paths.empty()) co_return project;
    std::map<std::string, std::string> copies;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Counts from 1 for the reader: the first of three files shows "Converting 1/3: " and its
        // file name.
        setWaitingLine("Converting " + std::to_string(i + 1) + "/" + std::to_string(paths.size()) + ": " +
                       std::filesystem::path(paths[i]).filename().string());
        auto copy = co_await services_.converter->playableCopy(paths[i]);
        // A source without a copy stays out of the map, so two copies from three sources are
        // logged as 2/3.
        if (copy) copies[paths[i]] = *copy;
        if (isCancelled_) {
            cancelled = true;
            co_return project;
        }
    }
    setWaitingLine(std::nullopt);
    Log::general().info("[Analysis] Converted " + std::to_string(copies.size()) + "/" + std::to_string(paths.size()) +
                        " MXF sources");
    auto converted = AAFSessionMapper::project(ProToolsSessionMedia::replacing(copies, std::move(payload)));
    // Replaces the project loaded before the conversion, so the project manager gets the one with
    // the copies.
    load(converted, converted);
    co_return converted;
}

// The order matters: wait for other jobs, open, then read, since `read` is given no file and
// depends on what was opened before it.
asio::awaitable<void> SessionAnalysis::runProToolsSession(ZedizoveSource source) {
    if (!services_.sessionLoader) {
        fail(AnalysisStep::reading, proToolsUnreadableSession, nullptr);
        co_return;
    }
    // A session file is opened only once no job runs: the daemon refuses a session change meanwhile.
    auto waiting = waitForOtherJob();
    if (!co_await std::move(waiting)) co_return;
    const bool opened = co_await openSession(source);
    if (!opened) co_return;
    LoadedProToolsSession loaded;
    try {
        loaded = co_await services_.sessionLoader->read();
    } catch (const std::exception&) {
        failLoading(std::current_exception());
        co_return;
    }
    if (isCancelled_) co_return;
    // Announced once, ahead of both changes below.
    objectWillChange();
    waitingLine_.reset();
    sessionSummary_ = ProToolsSessionMapper::summary(loaded.text);

    auto payload = ProToolsSessionMapper::payload(loaded.text, loaded.sourceRanges);
    auto project = AAFSessionMapper::project(payload);
    // Loaded before any conversion, so the timeline needn't wait for the media.
    load(project, project);
    Log::general().info("[Analysis] Pro Tools session " + Log::quoted(loaded.text.sessionName) + ": " +
                        std::to_string(project.tracks.size()) + " tracks, " + std::to_string(project.clips.size()) +
                        " clips");
    setPhase(AnalysisPhase::extracting());

    bool cancelled = false;
    project = co_await playable(std::move(payload), std::move(project), cancelled);
    if (cancelled) co_return;
    // `project` stays as it was, because `finish` takes both the original and the classified one.
    auto classified = co_await classify(project);
    if (!classified) co_return;
    co_await finish(project, std::move(*classified), loaded.text.sessionName, std::nullopt);
}

} // namespace kadro
