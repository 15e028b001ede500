/*
 * Answers the panel's requests: routeFrom() turns an opcode into a command, execute() dispatches
 * it on the main thread, and the answer goes back encoded or as a refusal. An import runs in a
 * task of its own; runJob() sets the active request, pipeline and stop flag, the stop paths use
 * them, and runAdmitted() clears them at the end. Session changes and cut-job cleanup raise
 * sessionMutation_ instead, and isBusy() joins both. The state has no locks, so a check and the
 * change that depends on it must not have a suspension between them.
 */
#include "Kadro2PanelDaemon/Router/PanelCommandRouter.h"

#include "Kadro2PanelDaemon/Analytics/SessionProcessedReport.h"
#include "Kadro2PanelDaemon/Router/NewestProgress.h"
#include "Kadro2PanelDaemon/Router/PanelReplies.h"

#include "KadroApp/Pipeline/CutJobCleanup.h"
#include "KadroApp/Pipeline/ImportPipelines.h"
#include "KadroApp/Pipeline/JobJournalFile.h"

#include "KadroApp/AAF/AAFSessionReadingError.h"
#include "KadroApp/AAF/ExtractionFolders.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Models/Analytics/AnalyticsEvent.h"
#include "KadroShared/Models/Panel/PanelAccountRequest.h"
#include "KadroShared/Models/Panel/PanelAnalyticsRequest.h"
#include "KadroShared/Models/Panel/PanelAudioRelease.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelJobHold.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "Morvane/Models/AAFParseError.h"

#include <asio/error.hpp>
#include <asio/post.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kadro {

using quillon::Bytes;
using namespace panelReplies;

// Held by shared pointer, so classify() can tell by comparing pointers whether the entry under its
// id is still its own.
struct PanelCommandRouter::ClassificationTask {
    TaskHandle handle;
};

namespace {

// A path the converter may open: a FIFO or a device would block the open, so anything that exists and
// is not a regular file counts as missing.
bool isOpenableFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A path with nothing there passes and is left to the converter. The status follows symbolic
    // links, so a link to a FIFO is turned away like the FIFO itself.
    return !std::filesystem::exists(status) || std::filesystem::is_regular_file(status);
}

asio::awaitable<void> classifyInTask(std::shared_ptr<ProjectClassifying> classifier,
                                     PanelClassification request,
                                     std::shared_ptr<NewestProgress<ClassificationProgress>> progress,
                                     OneShot<ClassificationResult>::Promise done) {
    try {
        // The callback shares ownership of the forwarder, which therefore lives for as long as the
        // classifier can still publish.
        auto running = classifier->classify(
            std::move(request.project), std::move(request.settings),
            [progress](const ClassificationProgress& stage) { progress->publish(stage); });
        ClassificationResult result = co_await std::move(running);
        done.resume(std::move(result));
    } catch (...) {
        // Cancellation comes through here too. classify() waits on this promise, so every ending
        // has to settle it or the request would never be answered.
        done.fail(std::current_exception());
    }
}

} // namespace

PanelCommandRouter::PanelCommandRouter(DaemonContainer& container, DaemonAnalytics& daemonAnalytics,
                                       norvi::analytics::Analytics& analytics)
    : journalFolder(JobJournalFile::folder()), container_(container), daemonAnalytics_(daemonAnalytics),
      analytics_(analytics) {}

// MARK: refusals

PanelCommandRouter::Failure PanelCommandRouter::unknownCommand() {
    return Failure::refused("unknownCommand", "This Kadro helper does not support that command.");
}
PanelCommandRouter::Failure PanelCommandRouter::draining() {
    return Failure::refused("draining", "The helper is closing. Reopen the panel.");
}
PanelCommandRouter::Failure PanelCommandRouter::axNotTrusted() {
    return Failure::refused(
        "axNotTrusted",
        "Allow Kadro Extension in System Settings \u2192 Privacy & Security \u2192 Accessibility.");
}
// Three refusals share the code "busy" and differ only in their text: a second import, a
// user-interface action and a session change each tell the user what to wait for.
PanelCommandRouter::Failure PanelCommandRouter::jobBusy() {
    return Failure::refused("busy", "Another Kadro job is running.");
}
PanelCommandRouter::Failure PanelCommandRouter::currentSessionOnly() {
    return Failure::refused("currentSessionOnly",
                            "The Kadro panel imports only into the current Pro Tools session.");
}
PanelCommandRouter::Failure PanelCommandRouter::nothingToImport() {
    return Failure::refused("nothingToImport", Project::nothingToImportText);
}
PanelCommandRouter::Failure PanelCommandRouter::staleJob() {
    return Failure::refused("staleJob", "That Kadro job is no longer running.");
}
PanelCommandRouter::Failure PanelCommandRouter::uiBusy() {
    return Failure::refused("busy",
                            "Wait until the Kadro job finishes before changing the Pro Tools session.");
}
PanelCommandRouter::Failure PanelCommandRouter::sessionBusy() {
    return Failure::refused("busy", "Wait until the Kadro operation finishes before changing the session.");
}
PanelCommandRouter::Failure PanelCommandRouter::cutJobPending(const JobJournal& journal) {
    return Failure::refused("cutJobPending", "A Kadro job into \u201C" + journal.session.name +
                                                 "\u201D was cut off at \u201C" + journal.cutStep() +
                                                 (journal.lostProTools ? "\u201D when Pro Tools stopped answering"
                                                                       : "\u201D when the helper stopped") +
                                                 ". Remove or keep what it left "
                                                 "in the session before the next import.");
}
PanelCommandRouter::Failure PanelCommandRouter::cutJobSettled() {
    // Uses the same code as a job that is no longer running, so logFailure() writes it as
    // information and not as an error.
    return Failure::refused("staleJob", "What that cut-off Kadro job left was already removed or kept.");
}

namespace {

// The folders of the session's extracted audio are held by the connection it goes to.
void holdExtractedAudio(const morvane::AAFSessionPayload& session, std::uint64_t connection) {
    std::filesystem::path last;
    for (const auto& track : session.tracks)
        for (const auto& clip : track.clips) {
            if (!clip.extractedEssencePath) continue;
            const std::filesystem::path folder = std::filesystem::path(*clip.extractedEssencePath).parent_path();
            // Clips of one folder usually follow each other, so only a change of folder is passed
            // on. Folders in the order A, A, B, A are held as A, B, A: a repeat further on is not
            // filtered out.
            if (folder == last) continue;
            last = folder;
            ExtractionFolders::shared().hold(folder, connection);
        }
}

} // namespace

// MARK: server entry points

asio::awaitable<Bytes> PanelCommandRouter::route(quillon::PanelOpcode opcode, std::uint64_t requestID,
                                                 Bytes payload, Progress progress) {
    // Without a connection the request runs under number 0, and any extracted audio is held under
    // that number.
    return routeFrom(0, opcode, requestID, std::move(payload), std::move(progress));
}

asio::awaitable<Bytes> PanelCommandRouter::routeFrom(std::uint64_t connection, quillon::PanelOpcode opcode,
                                                     std::uint64_t requestID, Bytes payload, Progress progress) {
    std::exception_ptr failure;
    try {
        const auto command = kadroCommand(opcode.rawValue);
        if (!command) throw unknownCommand();
        auto executing = execute(*command, connection, requestID, std::move(payload), std::move(progress));
        Bytes reply = co_await std::move(executing);
        co_return reply;
    } catch (const Failure& e) {
        // A refusal already carries its code and text and reaches the panel unchanged. Other kinds
        // of Failure take the general path below.
        if (e.kind() == Failure::Case::refused) {
            logFailure(opcode, requestID, e);
            throw;
        }
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    // A cancelled operation is passed on as an abort, without a log line or a text for the user.
    // What remains becomes "operationFailed" with the pipeline's wording of the error.
    if (isAbortFailure(failure)) throw std::system_error(asio::error::operation_aborted);
    const auto failed = Failure::refused("operationFailed", ImportPipeline::message(failure));
    logFailure(opcode, requestID, failed);
    throw failed;
}

void PanelCommandRouter::logFailure(quillon::PanelOpcode opcode, std::uint64_t requestID, const Failure& failure) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", static_cast<unsigned>(opcode.rawValue));
    const auto line = "[Panel] Request " + std::to_string(requestID) + " (command " + hex + ") failed: " +
                      failure.code() + ": " + failure.message();
    // A job that ended before the panel's request reached it (a Stop pressed as it finished) is no fault.
    if (failure.code() == "staleJob")
        Log::general().info(line);
    else
        Log::general().error(line);
}

asio::awaitable<void> PanelCommandRouter::connectionClosed(std::uint64_t connection) {
    // Gives up whatever readSession() held for this connection, so the audio of a panel that
    // closes without a release request does not stay held.
    if (const auto removed = ExtractionFolders::shared().releaseAll(connection))
        Log::aaf().info("Removed " + std::to_string(removed) + " extraction folder(s) of a panel that closed");
    co_return;
}

asio::awaitable<void> PanelCommandRouter::cancel(std::uint64_t requestID) {
    // Only the import can be cancelled this way. Another request's number, or that of an import
    // already finished, changes nothing, because runAdmitted() clears the number at its end.
    if (activeRunRequestID_ != requestID) co_return;
    stopping_ = true;
    if (activePipeline_) activePipeline_->stop();
    co_return;
}

asio::awaitable<void> PanelCommandRouter::shutdownWhenIdle() {
    // Only closes the door: execute() refuses each command that comes after this, while work
    // already admitted runs on.
    draining_ = true;
    co_return;
}

asio::awaitable<void> PanelCommandRouter::stopForExit() {
    // Set before the first wait, since requests can still arrive while this coroutine sleeps, and
    // a new job would prolong the exit.
    draining_ = true;
    if (activeRunRequestID_) stopping_ = true;
    if (activePipeline_) activePipeline_->stop();
    for (const auto& [id, task] : std::map(classificationTasks_)) // a cancel may end its entry
        task->handle.cancel();
    // The running step is cancelled and the job reports itself stopped; a step that never ends does not
    // hold the exit beyond the limit.
    const auto clock = container_.clock;
    // Counts the pauses it asked for and not the time that passed. It ends early once neither a
    // job nor a session change is running; cancelled classifications are not waited for.
    for (auto waited = Duration{}; isBusy() && waited < exitJobWait; waited += exitJobPoll) {
        auto pause = clock->sleep(exitJobPoll);
        co_await std::move(pause);
    }
}

PanelJobStatus PanelCommandRouter::jobStatus() const {
    PanelJobStatus status;
    // Also true during a session change, when the runner has no job; the session name and the
    // organising flag then keep their defaults.
    status.isRunning = isBusy();
    status.cutJobs = cutJobs();
    if (const auto& job = container_.runner->currentJob()) {
        if (job->targetSession) status.sessionName = job->targetSession->name;
        status.isOrganising = job->kind == ImportJob::Kind::zedizove;
    }
    return status;
}

std::vector<JobJournal> PanelCommandRouter::cutJobs() const {
    const auto& running = container_.runner->currentJob();
    std::vector<JobJournal> out;
    for (auto& journal : JobJournalFile::all(journalFolder)) {
        // The running job has a journal as well, but it was not cut off and must not be offered
        // for cleanup or block an import.
        if (running && running->id == journal.jobID) continue;
        // A journal without a recorded step is deleted here instead of being listed, so merely
        // asking for the list can change the folder.
        if (journal.steps.empty())
            JobJournalFile::forget(journalFolder, journal.jobID);
        else
            out.push_back(std::move(journal));
    }
    return out;
}

bool PanelCommandRouter::isBusy() const {
    // The runner knows only import jobs; the flag covers sessionChange() and cutJob(), which work
    // on the session without it.
    return container_.runner->isBusy() || sessionMutation_;
}

ImportPipeline PanelCommandRouter::pipelineFor(const ImportJob& job) const {
    using namespace std::chrono_literals;
    switch (job.kind) {
    case ImportJob::Kind::singleAAF:
        return ImportPipelines::singleAAF(container_.renamer, false, {}, 5s);
    case ImportJob::Kind::multiAAF:
        return ImportPipelines::multiAAF(container_.renamer, false, {}, 5s);
    case ImportJob::Kind::zedizove:
        return ImportPipelines::zedizove(job.importSettings, {}, 15s);
    }
    // A kind outside the enumeration ends here, and the panel sees it as "operationFailed".
    throw std::invalid_argument("unknown job kind");
}

// MARK: commands

asio::awaitable<Bytes> PanelCommandRouter::execute(KadroCommand command, std::uint64_t connection,
                                                   std::uint64_t requestID, Bytes payload, Progress progress) {
    // The members below are read and written without locks, which holds only while every command
    // runs on the main executor.
    MainExecutor::require("PanelCommandRouter");
    if (draining_) throw draining();
    switch (command) {
    case KadroCommand::runJob: {
        auto work = runJob(requestID, payload, std::move(progress));
        co_return co_await std::move(work);
    }
    case KadroCommand::stopJob:
        co_return stopJob(payload);
    case KadroCommand::holdJob:
        co_return holdJob(payload);
    case KadroCommand::readSession: {
        auto work = readSession(connection, payload);
        co_return co_await std::move(work);
    }
    case KadroCommand::checkFile: {
        auto work = checkFile(payload);
        co_return co_await std::move(work);
    }
    case KadroCommand::classify: {
        auto work = classify(payload, std::move(progress));
        co_return co_await std::move(work);
    }
    case KadroCommand::playableCopy: {
        auto work = playableCopy(payload);
        co_return co_await std::move(work);
    }
    case KadroCommand::uiAction: {
        // Checked before the payload is decoded, so a busy helper answers "busy" whatever the
        // request holds.
        if (isBusy()) throw uiBusy();
        auto action = requestValue<PanelUIAction>(payload);
        {
            auto work = runUI(std::move(action));
            co_return co_await std::move(work);
        }
    }
    case KadroCommand::trust: {
        auto asking = trust(payload);
        co_return co_await std::move(asking);
    }
    case KadroCommand::openSession:
    case KadroCommand::ensureReady:
    case KadroCommand::prepareSplit:
    case KadroCommand::templateFromSession:
    case KadroCommand::templateTracks: {
        auto work = sessionChange(command, std::move(payload));
        co_return co_await std::move(work);
    }
    case KadroCommand::cancelClassification:
        co_return cancelClassification(payload);
    case KadroCommand::currentSession: {
        auto reading = container_.session->currentSession();
        const std::optional<ProToolsSessionIdentity> session = co_await std::move(reading);
        // An absent session is an ordinary answer, encoded as an empty optional, and not a
        // failure.
        co_return reply(session);
    }
    case KadroCommand::account: {
        auto request = requestValue<PanelAccountRequest>(payload);
        auto handling = container_.account->handle(std::move(request));
        const PanelAccountReply answer = co_await std::move(handling);
        co_return reply(answer);
    }
    case KadroCommand::jobStatus:
        co_return reply(jobStatus());
    case KadroCommand::cutJob: {
        auto work = cutJob(payload);
        co_return co_await std::move(work);
    }
    case KadroCommand::releaseAudio:
        co_return releaseAudio(connection, payload);
    case KadroCommand::analytics:
        try {
            daemonAnalytics_.handle(requestValue<PanelAnalyticsRequest>(payload));
        } catch (const quillon::QuillonWireError& e) {
            // A report that does not decode is dropped.
            if (!e.isCoding()) throw;
        }
        // A dropped report is acknowledged like a good one, so the panel sees no error for it.
        co_return empty();
    }
    throw unknownCommand();
}

asio::awaitable<Bytes> PanelCommandRouter::runJob(std::uint64_t requestID, const Bytes& payload,
                                                  Progress progress) {
    const bool trusted = co_await container_.permissions->isTrusted();
    if (!trusted) throw axNotTrusted();
    // Asking for the permission suspends this coroutine and another request may start work
    // meanwhile, so the busy state is read after it and not before.
    if (isBusy()) throw jobBusy();
    ImportJob job = requestValue<ImportJob>(payload);
    if (!job.targetSession || job.splitCategories) throw currentSessionOnly();
    // The zedizove kind is exempt: it may run with an edited project that holds no audio clips.
    if (job.kind != ImportJob::Kind::zedizove && !job.edited.holdsAudioClips()) throw nothingToImport();
    // A cut-off job blocks only imports into its own session; other sessions can still be imported
    // into.
    for (const auto& cut : cutJobs())
        if (cut.session.isSameSession(*job.targetSession)) throw cutJobPending(cut);
    auto pipeline = std::make_shared<ImportPipeline>(buildPipeline ? buildPipeline(job) : pipelineFor(job));
    pipeline->journalFolder = journalFolder;

    // A Stop meant for an earlier job must not end this one, so the flag is cleared before the new
    // pipeline can read it.
    stopping_ = false;
    activeRunRequestID_ = requestID;
    activePipeline_ = pipeline;
    // The router owns the pipeline, so a strong pointer here would tie the two into a cycle and
    // neither would be freed. A router that is gone reads as a stop.
    pipeline->shouldStop = [weak = weak_from_this()] {
        const auto router = weak.lock();
        return !router || router->stopping_;
    };
    // The run goes on in a task of its own: a client cancel stops it as Stop does.
    auto [done, outcome] = OneShot<ImportOutcome>::make();
    spawn(MainExecutor::get(), runAdmitted(std::move(job), std::move(pipeline), std::move(progress), done),
          "import job");
    auto waiting = outcome.wait();
    // An error of the run is thrown again here and reaches routeFrom() like that of any other
    // command.
    const ImportOutcome result = co_await std::move(waiting);
    co_return reply(result);
}

asio::awaitable<void> PanelCommandRouter::runAdmitted(ImportJob job, std::shared_ptr<ImportPipeline> pipeline,
                                                      Progress progress,
                                                      OneShot<ImportOutcome>::Promise done) {
    // Keeps the router alive until the job's last step, even when the request that started it has
    // gone.
    const auto self = shared_from_this();
    JobRunner& runner = *container_.runner;
    auto forwarder = std::make_shared<NewestProgress<JobProgress>>(MainExecutor::get(), std::move(progress));
    // The runner repeats its last value to a new observer: that one belongs to an earlier job.
    auto armed = std::make_shared<bool>(false);
    const auto token = runner.observeProgress([forwarder, armed](const std::optional<JobProgress>& snapshot) {
        if (*armed && snapshot) forwarder->publish(*snapshot);
    });
    *armed = true;

    const auto start = std::chrono::steady_clock::now();
    std::optional<ImportOutcome> outcome;
    std::exception_ptr failure;
    try {
        auto running = runner.run(job, *pipeline);
        outcome = co_await std::move(running);
    } catch (...) {
        // Kept and not rethrown, because the steps below must run for a failed job too: otherwise
        // the observer would stay attached and the request would stay marked as active.
        failure = std::current_exception();
    }
    if (outcome) {
        // Whole seconds, rounded down, so a run of 59.9 s is reported as 59. A run that threw has
        // no outcome and sends no event.
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
                .count();
        const AnalyticsEvent event{SessionProcessedReport::make(job, *outcome, static_cast<double>(seconds))};
        analytics_.capture("session_processed", event.properties());
    }
    // Observation ends first so that nothing is published into a closed stream. close() then
    // delivers the newest snapshot still waiting, and only after that is the promise settled, so
    // progress reaches the panel before the final reply.
    runner.stopObservingValues(token);
    auto closing = forwarder->close();
    co_await std::move(closing);
    // Cleared before the promise is settled: once the panel has its answer, a late cancel for this
    // request finds nothing to stop.
    activePipeline_.reset();
    activeRunRequestID_.reset();
    stopping_ = false;
    if (outcome)
        done.resume(std::move(*outcome));
    else
        done.fail(failure);
}

Bytes PanelCommandRouter::stopJob(const Bytes& payload) {
    const auto id = requestValue<Uuid>(payload);
    const auto& current = container_.runner->currentJob();
    // The id must match the job running now. A Stop sent for job A that arrives once job B has
    // started is refused and does not end B.
    if (!current || current->id != id) throw staleJob();
    stopping_ = true;
    if (activePipeline_) activePipeline_->stop();
    return empty();
}

Bytes PanelCommandRouter::holdJob(const Bytes& payload) {
    const auto request = requestValue<PanelJobHold>(payload);
    const auto& current = container_.runner->currentJob();
    if (!current || current->id != request.id) throw staleJob();
    // Once a stop is under way, a hold or its release no longer reaches the pipeline, though the
    // request still succeeds.
    if (activePipeline_ && !stopping_) activePipeline_->holdBeforeGestures(request.held);
    Log::ptsl().info(std::string("[Import] ") + (request.held ? "Held by the panel while the user decides whether to stop"
                                                              : "Let go on by the panel"));
    return empty();
}

asio::awaitable<Bytes> PanelCommandRouter::readSession(std::uint64_t connection, const Bytes& payload) {
    // The reader refuses a path that is no readable file, naming it, before it opens anything.
    const auto request = requestValue<PanelPath>(payload);
    auto reading = request.extracts ? container_.reader->extractSession(request.path)
                                    : container_.reader->session(request.path);
    morvane::AAFSessionPayload session = co_await std::move(reading);
    // Held only after the extraction, when the clips name their folders. A plain read extracts
    // nothing for this request and takes no hold.
    if (request.extracts) holdExtractedAudio(session, connection);
    // A reply of thousands of clips takes milliseconds to write, and as long to free: a worker writes
    // it, off the thread that serves every connection, and another frees it while the reply goes.
    auto writing = runOn(WorkerPool::shared(), [session = std::move(session)]() mutable {
        Bytes reply = recordReply(session);
        // The task's body is empty on purpose: the payload moves into it and is freed when the
        // pool destroys the task.
        asio::post(WorkerPool::shared(), [freed = std::move(session)] {});
        return reply;
    });
    co_return co_await std::move(writing);
}

Bytes PanelCommandRouter::releaseAudio(std::uint64_t connection, const Bytes& payload) {
    const auto request = requestValue<PanelAudioRelease>(payload);
    const std::vector<std::filesystem::path> folders(request.folders.begin(), request.folders.end());
    // Released in this connection's name alone. The number removed is logged beside the number
    // asked for, as the two can differ.
    const auto removed = ExtractionFolders::shared().release(connection, folders);
    Log::aaf().info("A panel let go of the audio of " + std::to_string(folders.size()) + " folder(s); removed " +
                    std::to_string(removed));
    return empty();
}

asio::awaitable<Bytes> PanelCommandRouter::checkFile(const Bytes& payload) {
    const auto request = requestValue<PanelPath>(payload);
    auto checking = container_.reader->check(request.path);
    const morvane::AAFCheckResult result = co_await std::move(checking);
    co_return reply(result);
}

asio::awaitable<Bytes> PanelCommandRouter::playableCopy(const Bytes& payload) {
    const auto request = requestValue<PanelPath>(payload);
    // A path that is not openable is answered with an empty optional, the same form as a
    // conversion that yields no copy, and not with an error.
    if (!isOpenableFile(request.path)) co_return reply(std::optional<std::string>());
    auto converting = container_.converter->playableCopy(request.path);
    const std::optional<std::string> copy = co_await std::move(converting);
    co_return reply(copy);
}

asio::awaitable<Bytes> PanelCommandRouter::classify(const Bytes& payload, Progress progress) {
    auto request = requestValue<PanelClassification>(payload);
    const Uuid id = request.id;
    auto forwarder =
        std::make_shared<NewestProgress<ClassificationProgress>>(MainExecutor::get(), std::move(progress));
    auto [done, result] = OneShot<ClassificationResult>::make();
    auto task = std::make_shared<ClassificationTask>();
    task->handle =
        spawn(MainExecutor::get(), classifyInTask(container_.classifier, std::move(request), forwarder, done),
              "classification");
    // A second request with the same id takes over the entry, and a cancel then reaches the newer
    // task only. The older one still finishes and answers its own request.
    classificationTasks_[id] = task;

    std::optional<ClassificationResult> answer;
    std::exception_ptr failure;
    try {
        auto waiting = result.wait();
        answer = co_await std::move(waiting);
    } catch (...) {
        // Kept until the entry is removed and the forwarder closed, since both must happen after a
        // failure or a cancel as well.
        failure = std::current_exception();
    }
    // A later request of the same id owns the entry by now.
    if (auto entry = classificationTasks_.find(id);
        entry != classificationTasks_.end() && entry->second == task)
        classificationTasks_.erase(entry);
    try {
        auto closing = forwarder->close();
        co_await std::move(closing);
    } catch (...) {
        // An error from closing counts only when the classification itself succeeded, so the first
        // cause is the one reported.
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
    co_return reply(*answer);
}

Bytes PanelCommandRouter::cancelClassification(const Bytes& payload) {
    const auto id = requestValue<Uuid>(payload);
    // An unknown id is no error, unlike in stopJob(): the classification may have finished while
    // the cancel was on its way.
    if (auto entry = classificationTasks_.find(id); entry != classificationTasks_.end())
        entry->second->handle.cancel();
    return empty();
}

asio::awaitable<Bytes> PanelCommandRouter::trust(Bytes payload) {
    // The payload says whether to show the system's prompt. The permission is read afterwards in
    // both cases, so the answer reflects the state after the prompt call returns.
    if (requestValue<bool>(payload)) co_await container_.permissions->promptForAccessibilityPermission();
    const bool trusted = co_await container_.permissions->isTrusted();
    co_return reply(PanelTrust{trusted});
}

asio::awaitable<Bytes> PanelCommandRouter::cutJob(const Bytes& payload) {
    const auto request = requestValue<PanelCutJobRequest>(payload);
    // A local copy, because the journal found in it is still used after the waits below, when the
    // folder may have changed.
    const auto journals = cutJobs();
    const auto journal = std::find_if(journals.begin(), journals.end(),
                                      [&](const JobJournal& j) { return j.jobID == request.jobID; });
    // Looked up before the busy check, so a job already settled is reported as such even while
    // other work runs.
    if (journal == journals.end()) throw cutJobSettled();
    if (isBusy()) throw sessionBusy();
    // Follows the busy check without a suspension, so no other command can slip in between. It
    // must be lowered on failure too, or later jobs and session changes would be refused as busy.
    sessionMutation_ = true;
    std::exception_ptr failure;
    PanelCutJobReply answer;
    try {
        auto settling = settleCutJob(*journal, request.action);
        answer = co_await std::move(settling);
    } catch (...) {
        failure = std::current_exception();
    }
    sessionMutation_ = false;
    if (failure) std::rethrow_exception(failure);
    // The journal goes only when the cleanup reports the matter settled. Until then cutJobs()
    // keeps listing it, and imports into that session stay refused.
    if (answer.settled) JobJournalFile::forget(journalFolder, journal->jobID);
    co_return reply(answer);
}

asio::awaitable<PanelCutJobReply> PanelCommandRouter::settleCutJob(const JobJournal& journal,
                                                                   PanelCutJobRequest::Action action) {
    switch (action) {
    case PanelCutJobRequest::Action::look: {
        auto looking = CutJobCleanup::look(*container_.session, journal);
        co_return co_await std::move(looking);
    }
    case PanelCutJobRequest::Action::remove: {
        auto removing = CutJobCleanup::remove(*container_.session, journal);
        co_return co_await std::move(removing);
    }
    case PanelCutJobRequest::Action::keep: {
        Log::ptsl().info("[Import] Keeping what the job cut off at " + Log::quoted(journal.cutStep()) + " left in " +
                         Log::quoted(journal.session.name));
        auto keeping = CutJobCleanup::keep(*container_.session, journal);
        co_return co_await std::move(keeping);
    }
    }
    // Reached only by an action value outside the enumeration.
    throw unknownCommand();
}

asio::awaitable<Bytes> PanelCommandRouter::sessionChange(KadroCommand command, Bytes payload) {
    // The same guard as in cutJob(): check and raise the flag in one go, keep an error, lower the
    // flag, then rethrow. The flag keeps imports and other session changes out for as long as this
    // one waits on Pro Tools.
    if (isBusy()) throw sessionBusy();
    sessionMutation_ = true;
    std::exception_ptr failure;
    Bytes answer;
    try {
        auto mutating = mutateSession(command, std::move(payload));
        answer = co_await std::move(mutating);
    } catch (...) {
        failure = std::current_exception();
    }
    sessionMutation_ = false;
    if (failure) std::rethrow_exception(failure);
    co_return answer;
}

} // namespace kadro
