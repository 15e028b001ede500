#pragma once
// The daemon's application commands behind the socket server: decodes each request, refuses or runs
// it through the container's services and answers one encoded reply, with progress for jobs and
// classifications. Jobs, session changes and user-interface actions never overlap as the refusal
// table says. Bound to the main thread; every other error leaves as "operationFailed".
#include "Kadro2PanelDaemon/Analytics/DaemonAnalytics.h"
#include "Kadro2PanelDaemon/Composition/DaemonContainer.h"

#include "NorviQuillonKit/QuillonDaemon/PanelDaemonRouter.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include "NorviAnalyticsKit/Analytics.h"

#include "KadroApp/Pipeline/ImportPipeline.h"

#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Panel/PanelCutJob.h"
#include "KadroShared/Models/Panel/PanelJobStatus.h"
#include "KadroShared/Models/Panel/PanelUIAction.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kadro {

class PanelCommandRouter final : public quillon::PanelDaemonRouter,
                                 public std::enable_shared_from_this<PanelCommandRouter> {
public:
    using Failure = quillon::QuillonDaemonError;
    // The pipeline of an admitted job; ImportPipelines by the job's kind unless a test sets another.
    using PipelineBuilder = std::function<ImportPipeline(const ImportJob&)>;

    PanelCommandRouter(DaemonContainer& container, DaemonAnalytics& daemonAnalytics,
                       norvi::analytics::Analytics& analytics = norvi::analytics::Analytics::shared());

    // A request from no connection (a test's direct call): the audio it is handed is held by connection 0.
    asio::awaitable<quillon::Bytes> route(quillon::PanelOpcode opcode, std::uint64_t requestID,
                                          quillon::Bytes payload, Progress progress) override;
    asio::awaitable<quillon::Bytes> routeFrom(std::uint64_t connection, quillon::PanelOpcode opcode,
                                              std::uint64_t requestID, quillon::Bytes payload,
                                              Progress progress) override;
    // The audio extracted for the connection's panel that no other panel holds goes.
    asio::awaitable<void> connectionClosed(std::uint64_t connection) override;
    asio::awaitable<void> cancel(std::uint64_t requestID) override;
    asio::awaitable<void> shutdownWhenIdle() override;
    // Drains, cancels every classification and stops the running job (its running step cancelled); returns
    // once nothing is busy, or after `exitJobWait` on the container's clock.
    asio::awaitable<void> stopForExit() override;
    static constexpr Duration exitJobWait = std::chrono::seconds(30);
    static constexpr Duration exitJobPoll = std::chrono::milliseconds(50);

    // A job is current or a session change runs: what keeps the daemon from its idle stop.
    bool isBusy() const;
    // What a panel learns of the running job, whichever panel started it.
    PanelJobStatus jobStatus() const;
    bool isDraining() const { return draining_; }

    // The pipeline a job of its kind runs: single and multi-AAF with a 5 s health wait, organising 15 s.
    ImportPipeline pipelineFor(const ImportJob& job) const;

    static Failure unknownCommand();
    static Failure draining();
    static Failure axNotTrusted();
    static Failure jobBusy();
    static Failure currentSessionOnly();
    static Failure nothingToImport();
    static Failure staleJob();
    static Failure uiBusy();
    static Failure sessionBusy();
    static Failure cutJobPending(const JobJournal& journal);
    static Failure cutJobSettled();

    PipelineBuilder buildPipeline;
    // Where running jobs keep their journals (JobJournalFile::folder() unless a test sets another).
    std::filesystem::path journalFolder;

private:
    struct ClassificationTask;

    // One error line for a request whose failure goes back to the panel.
    static void logFailure(quillon::PanelOpcode opcode, std::uint64_t requestID, const Failure& failure);

    asio::awaitable<quillon::Bytes> execute(KadroCommand command, std::uint64_t connection, std::uint64_t requestID,
                                            quillon::Bytes payload, Progress progress);
    asio::awaitable<quillon::Bytes> runJob(std::uint64_t requestID, const quillon::Bytes& payload,
                                           Progress progress);
    // Runs the admitted job to its outcome, reports it and clears the run's fields.
    asio::awaitable<void> runAdmitted(ImportJob job, std::shared_ptr<ImportPipeline> pipeline,
                                      Progress progress, OneShot<ImportOutcome>::Promise done);
    quillon::Bytes stopJob(const quillon::Bytes& payload);
    // Command 0x1e: holds the running job before its next gesture, or lets it go on.
    quillon::Bytes holdJob(const quillon::Bytes& payload);
    asio::awaitable<quillon::Bytes> classify(const quillon::Bytes& payload, Progress progress);
    quillon::Bytes cancelClassification(const quillon::Bytes& payload);
    asio::awaitable<quillon::Bytes> sessionChange(KadroCommand command, quillon::Bytes payload);
    asio::awaitable<quillon::Bytes> trust(quillon::Bytes payload);
    // An extraction's folder is held by the connection that asked for it.
    asio::awaitable<quillon::Bytes> readSession(std::uint64_t connection, const quillon::Bytes& payload);
    // Command 0x1d: the connection's panel no longer plays the audio of the folders it names.
    static quillon::Bytes releaseAudio(std::uint64_t connection, const quillon::Bytes& payload);
    asio::awaitable<quillon::Bytes> checkFile(const quillon::Bytes& payload);
    asio::awaitable<quillon::Bytes> playableCopy(const quillon::Bytes& payload);
    // Command 0x1c: what a cut-off job left, removed or kept.
    asio::awaitable<quillon::Bytes> cutJob(const quillon::Bytes& payload);
    asio::awaitable<PanelCutJobReply> settleCutJob(const JobJournal& journal, PanelCutJobRequest::Action action);
    // The journals of cut-off jobs that did something; those that did nothing are removed.
    std::vector<JobJournal> cutJobs() const;

    // Command 0x10: one gesture of the automator.
    asio::awaitable<quillon::Bytes> runUI(PanelUIAction action);
    // Commands 0x12 to 0x16.
    asio::awaitable<quillon::Bytes> mutateSession(KadroCommand command, quillon::Bytes payload);

    DaemonContainer& container_;
    DaemonAnalytics& daemonAnalytics_;
    norvi::analytics::Analytics& analytics_;
    std::optional<std::uint64_t> activeRunRequestID_;
    bool sessionMutation_ = false;
    // The running classifications by the payload's id; a repeated id replaces the entry.
    std::map<Uuid, std::shared_ptr<ClassificationTask>> classificationTasks_;
    std::shared_ptr<ImportPipeline> activePipeline_;
    bool stopping_ = false;
    bool draining_ = false;
};

} // namespace kadro
