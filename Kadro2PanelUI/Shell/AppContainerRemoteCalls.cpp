/*
 * Turns the panel's actions into daemon requests, in two styles. Running a job, opening a session,
 * readiness, split preparation, the template and the job queries are awaitable, so the answer or
 * the failure reaches whoever awaits them. Stop, hold and audio release are plain main-thread
 * calls that spawn a small coroutine and return; that coroutine swallows the failure. Opening and
 * readiness also pass failures through one shared translator. Nothing is kept here between calls:
 * the job to stop or hold is read from the runner at the moment of the call.
 */
#include "Kadro2PanelUI/Shell/AppContainerRemoteCalls.h"

#include "KadroApp/ProTools/ProToolsSessionError.h"

#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Panel/PanelAudioRelease.h"
#include "KadroShared/Models/Panel/PanelJobHold.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelSplitRequest.h"
#include "KadroShared/Models/Panel/PanelTemplateReply.h"

namespace kadro {

namespace {

// Client and job id are taken by value because the spawned coroutine can outlive the call that
// started it; references to the caller's variables could dangle.
asio::awaitable<void> sendStop(std::shared_ptr<KadroPanelClient> client, Uuid job) {
    try {
        auto stopping = client->request<PanelEmpty>(KadroCommand::stopJob, job);
        co_await std::move(stopping);
    } catch (...) {
        // The client shows the failure in its error text; the job goes on in the daemon.
    }
}

// The hold value carries the job id together with the held flag, so this one coroutine serves both
// holding a job and letting it go on.
asio::awaitable<void> sendHold(std::shared_ptr<KadroPanelClient> client, PanelJobHold hold) {
    try {
        auto holding = client->request<PanelEmpty>(KadroCommand::holdJob, hold);
        co_await std::move(holding);
    } catch (...) {
        // The client shows the failure in its error text; the job goes on in the daemon.
    }
}

asio::awaitable<void> sendRelease(std::shared_ptr<KadroPanelClient> client, PanelAudioRelease release) {
    try {
        auto releasing = client->request<PanelEmpty>(KadroCommand::releaseAudio, release);
        co_await std::move(releasing);
    } catch (...) {
        // The client shows the failure in its error text; the daemon removes the audio at its exit.
    }
}

// The library is touched only after the reply has arrived: a failed request throws at the await,
// before useCurrent runs, and reaches the caller.
asio::awaitable<std::string> useTemplateOfSession(std::shared_ptr<KadroPanelClient> client,
                                                  std::shared_ptr<PanelTemplateLibrary> templates) {
    auto asking = client->request<PanelTemplateReply>(KadroCommand::templateFromSession, PanelPath{"", false});
    const PanelTemplateReply reply = co_await std::move(asking);
    // A reply without a track list is passed on as an empty list, while its path is still used.
    templates->useCurrent(reply.path, reply.tracks.value_or(std::vector<TemplateTrack>{}));
    co_return reply.path;
}

// The daemon refuses a failed open or readiness with the loader's message: the loader's error again when
// the message is one of `candidates`', so its message reaches the user; else the error unchanged.
[[noreturn]] void rethrowAsLoaderError(std::exception_ptr error, const std::vector<ProToolsSessionError>& candidates) {
    // Rethrowing is how the stored exception's type is examined. Anything but a QuillonWireError
    // is not caught here and leaves the function as it came.
    try {
        std::rethrow_exception(error);
    } catch (const quillon::QuillonWireError& e) {
        const auto& frame = e.errorFrame();
        // Translation needs an error frame with the code operationFailed; a wire error without a
        // frame, or with another code, goes on unchanged.
        if (!frame || frame->code() != "operationFailed") throw;
        // Messages are compared as whole strings, so the daemon's text and the text built here
        // must stay identical. A difference of one character means no match, and the wire error is
        // thrown instead.
        for (const auto& candidate : candidates)
            if (candidate.message() == frame->message()) throw candidate;
        throw;
    }
}

} // namespace

asio::awaitable<ImportOutcome> AppContainerRemoteCalls::runJob(std::shared_ptr<KadroPanelClient> client, ImportJob job,
                                                               JobRunner::ProgressCallback progress) {
    // Progress arrives through the callback while this coroutine is suspended; the outcome, or the
    // exception, comes once at the end.
    auto running = client->run(std::move(job), std::move(progress));
    co_return co_await std::move(running);
}

void AppContainerRemoteCalls::stopJob(std::shared_ptr<KadroPanelClient> client, const std::weak_ptr<JobRunner>& runner) {
    MainExecutor::require("AppContainerRemoteCalls::stopJob");
    // The lock keeps the runner alive until this function returns, so the job checked here can
    // still be read for the request below.
    const auto alive = runner.lock();
    if (!alive || !alive->currentJob()) return;
    // The id is copied now, not when the task runs, so the stop names the job that was current at
    // the call even if the runner has moved on since.
    spawn(MainExecutor::get(), sendStop(std::move(client), alive->currentJob()->id), "job stop");
}

void AppContainerRemoteCalls::holdJob(std::shared_ptr<KadroPanelClient> client, const std::weak_ptr<JobRunner>& runner,
                                      bool held) {
    MainExecutor::require("AppContainerRemoteCalls::holdJob");
    const auto alive = runner.lock();
    if (!alive || !alive->currentJob()) return;
    spawn(MainExecutor::get(), sendHold(std::move(client), PanelJobHold{alive->currentJob()->id, held}), "job hold");
}

void AppContainerRemoteCalls::releaseAudio(std::shared_ptr<KadroPanelClient> client,
                                           std::vector<std::filesystem::path> folders) {
    MainExecutor::require("AppContainerRemoteCalls::releaseAudio");
    // Without folders no task is started and no request goes out.
    if (!client || folders.empty()) return;
    PanelAudioRelease release;
    // All folders travel in one request: two paths become two strings in a single release.
    for (const auto& folder : folders)
        release.folders.push_back(folder.string());
    spawn(MainExecutor::get(), sendRelease(std::move(client), std::move(release)), "audio release");
}

asio::awaitable<void> AppContainerRemoteCalls::openSession(std::shared_ptr<KadroPanelClient> client,
                                                           std::filesystem::path session) {
    std::exception_ptr failure;
    try {
        auto opening = client->request<PanelEmpty>(KadroCommand::openSession, PanelPath{session.string(), false});
        co_await std::move(opening);
    } catch (...) {
        failure = std::current_exception();
    }
    // The first candidate is built from the file name alone: for a session at /Sessions/Mix.ptx
    // the message compared is the one made with Mix.ptx, not with the whole path.
    if (failure)
        rethrowAsLoaderError(failure, {ProToolsSessionError::sessionDidNotOpen(session.filename().string()),
                                       ProToolsSessionError::proToolsNotInstalled(),
                                       ProToolsSessionError::proToolsDidNotStart()});
}

asio::awaitable<void> AppContainerRemoteCalls::ensureReady(std::shared_ptr<KadroPanelClient> client) {
    std::exception_ptr failure;
    try {
        auto readying = client->request<PanelEmpty>(KadroCommand::ensureReady, PanelEmpty{});
        co_await std::move(readying);
    } catch (...) {
        failure = std::current_exception();
    }
    // No session is named in this request, so only the two candidates about Pro Tools itself can
    // match.
    if (failure)
        rethrowAsLoaderError(failure, {ProToolsSessionError::proToolsNotInstalled(),
                                       ProToolsSessionError::proToolsDidNotStart()});
}

asio::awaitable<ProToolsSessionIdentity> AppContainerRemoteCalls::prepareSplit(std::shared_ptr<KadroPanelClient> client,
                                                                               SplitOutput output,
                                                                               std::int64_t sampleRate) {
    // Failures are not translated here: the caller gets the client's exception as it is.
    auto preparing = client->request<ProToolsSessionIdentity>(KadroCommand::prepareSplit,
                                                              PanelSplitRequest{std::move(output), sampleRate});
    co_return co_await std::move(preparing);
}

asio::awaitable<std::string> AppContainerRemoteCalls::templateFromSession(std::shared_ptr<KadroPanelClient> client,
                                                                          std::shared_ptr<PanelTemplateLibrary> templates) {
    // This is no coroutine itself: it wraps one bound to the main executor, because the template
    // library is updated after the reply.
    return isolated(MainExecutor::get(), useTemplateOfSession(std::move(client), std::move(templates)));
}

asio::awaitable<PanelJobStatus> AppContainerRemoteCalls::jobStatus(std::shared_ptr<KadroPanelClient> client) {
    // The request carries no job id, so it also works when this panel's runner has no job.
    auto asking = client->request<PanelJobStatus>(KadroCommand::jobStatus, PanelEmpty{});
    co_return co_await std::move(asking);
}

asio::awaitable<PanelCutJobReply> AppContainerRemoteCalls::cutJob(std::shared_ptr<KadroPanelClient> client,
                                                                  PanelCutJobRequest request) {
    auto asking = client->request<PanelCutJobReply>(KadroCommand::cutJob, request);
    co_return co_await std::move(asking);
}

} // namespace kadro
