#pragma once
// The single entrance of import jobs: admits one job at a time, runs it (locally through its pipeline,
// or elsewhere through the remote hooks), and publishes the running job and its latest progress.
// Bound to the main thread.
#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Jobs/JobProgress.h"

#include <asio/awaitable.hpp>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kadro {

class JobRunner : public ObservableObject {
public:
    using ProgressCallback = std::function<asio::awaitable<void>(JobProgress)>;
    using RemoteRun = std::function<asio::awaitable<ImportOutcome>(ImportJob, ProgressCallback)>;
    using RemoteStop = std::function<void()>;
    using RemoteHold = std::function<void(bool held)>;

    explicit JobRunner(ProToolsSessionControlling& session);

    // Fails with ImportStepError::busy while a job runs; a local run never fails otherwise. With `remoteRun`
    // installed, `pipeline` is not used and the remote error passes through unchanged.
    asio::awaitable<ImportOutcome> run(ImportJob job, ImportPipeline& pipeline);
    // The job through `remoteRun`, where the pipeline is chosen; std::logic_error without the hook.
    asio::awaitable<ImportOutcome> run(ImportJob job);

    bool isBusy() const { return currentJob_.has_value(); }
    const std::optional<ImportJob>& currentJob() const { return currentJob_; }
    // The latest snapshot; kept after the job ends, cleared when the next job is admitted.
    const std::optional<JobProgress>& progress() const { return progress_; }

    // Each observer gets the current value at once and then every new value.
    Token observeCurrentJob(std::function<void(const std::optional<ImportJob>&)> observer);
    Token observeProgress(std::function<void(const std::optional<JobProgress>&)> observer);
    void stopObservingValues(Token token);

    ProToolsSessionControlling& session;
    RemoteRun remoteRun;
    RemoteStop remoteStop;
    // Holds the remote job before its next gesture, or lets it go on.
    RemoteHold remoteHold;

private:
    // `pipeline` is null for a job that only runs remotely.
    asio::awaitable<ImportOutcome> runOnMain(ImportJob job, ImportPipeline* pipeline);
    void setCurrentJob(std::optional<ImportJob> job);
    void setProgress(std::optional<JobProgress> progress);
    // Sets a remote job's progress on the main executor while the runner lives.
    static asio::awaitable<void> reportProgress(std::weak_ptr<JobRunner*> weak, JobProgress snapshot);

    std::optional<ImportJob> currentJob_;
    std::optional<JobProgress> progress_;
    std::map<Token, std::function<void(const std::optional<ImportJob>&)>> jobObservers_;
    std::map<Token, std::function<void(const std::optional<JobProgress>&)>> progressObservers_;
    Token lastValueToken_ = 0;
    // Progress callbacks hold this weakly, so the ones that arrive after the runner is gone are dropped.
    std::shared_ptr<JobRunner*> self_;
};

} // namespace kadro
