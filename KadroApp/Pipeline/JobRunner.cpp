/*
 * Admits one import job at a time, runs it through the remote hook or a local pipeline, and tells
 * observers about the job and its progress. Both run() overloads lead to runOnMain() on the main
 * executor, where the runner's state is changed. Progress comes back through callbacks that hold
 * the runner weakly. The current job is cleared when the run ends, whether it succeeded or threw,
 * and only then does the caller get the outcome or the error.
 */
#include "KadroApp/Pipeline/JobRunner.h"

#include "KadroApp/Pipeline/ImportStepError.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/Log.h"

#include <stdexcept>

namespace kadro {

namespace {

template <class Observers, class Value> void tell(const Observers& observers, const Value& value) {
    auto copy = observers; // an observer may stop observing while called
    for (const auto& [token, observer] : copy) observer(value);
}

} // namespace

JobRunner::JobRunner(ProToolsSessionControlling& session)
    : session(session), self_(std::make_shared<JobRunner*>(this)) {}

asio::awaitable<ImportOutcome> JobRunner::run(ImportJob job, ImportPipeline& pipeline) {
    // The pipeline is passed by address, so it must outlive the awaited run.
    auto body = runOnMain(std::move(job), &pipeline);
    auto main = MainExecutor::get();
    co_return co_await isolated(main, std::move(body));
}

asio::awaitable<ImportOutcome> JobRunner::run(ImportJob job) {
    auto body = runOnMain(std::move(job), nullptr);
    auto main = MainExecutor::get();
    co_return co_await isolated(main, std::move(body));
}

asio::awaitable<void> JobRunner::reportProgress(std::weak_ptr<JobRunner*> weak, JobProgress snapshot) {
    auto set = [weak, snapshot = std::move(snapshot)] {
        if (auto runner = weak.lock()) (*runner)->setProgress(snapshot);
    };
    auto main = MainExecutor::get();
    co_await isolated(main, std::move(set));
}

asio::awaitable<ImportOutcome> JobRunner::runOnMain(ImportJob job, ImportPipeline* pipeline) {
    if (!pipeline && !remoteRun) throw std::logic_error("JobRunner: a job without a pipeline needs the remote run");
    // No co_await lies between this check and setCurrentJob(), so two jobs started on the main
    // thread cannot both be admitted.
    if (currentJob_) throw ImportStepError::busy();
    setCurrentJob(job);
    setProgress(std::nullopt);
    Log::general().info("[Jobs] " + std::string(enumText(job.kind)) + " " + job.id.text() + " started");

    // Taken before the first wait: the runner may be destroyed while the job runs, and its members
    // must not be touched afterwards unless the weak pointer still locks.
    std::weak_ptr<JobRunner*> weak = self_;
    std::exception_ptr failure;
    ImportOutcome outcome;
    try {
        if (remoteRun) {
            ProgressCallback callback = [weak](JobProgress snapshot) {
                return reportProgress(weak, std::move(snapshot));
            };
            auto remote = remoteRun; // the hook may be replaced while the job runs
            auto running = remote(std::move(job), std::move(callback));
            outcome = co_await std::move(running);
        } else {
            auto callback = [weak](const JobProgress& snapshot) {
                if (auto runner = weak.lock()) (*runner)->setProgress(snapshot);
            };
            auto running = pipeline->run(std::move(job), session, std::move(callback));
            outcome = co_await std::move(running);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (weak.lock()) setCurrentJob(std::nullopt);
    // Rethrown only after the job is cleared, so a caller that handles the error can start the
    // next one.
    if (failure) std::rethrow_exception(failure);
    co_return outcome;
}

void JobRunner::setCurrentJob(std::optional<ImportJob> job) {
    objectWillChange();
    currentJob_ = std::move(job);
    tell(jobObservers_, currentJob_);
}

void JobRunner::setProgress(std::optional<JobProgress> progress) {
    objectWillChange();
    progress_ = std::move(progress);
    tell(progressObservers_, progress_);
}

ObservableObject::Token JobRunner::observeCurrentJob(std::function<void(const std::optional<ImportJob>&)> observer) {
    // Called before it is stored, so an observer that throws here is not registered.
    observer(currentJob_);
    // One counter serves both maps, so a token is unique across them and stopObservingValues() can
    // erase it from both. The first token is 1.
    jobObservers_.emplace(++lastValueToken_, std::move(observer));
    return lastValueToken_;
}

ObservableObject::Token JobRunner::observeProgress(std::function<void(const std::optional<JobProgress>&)> observer) {
    observer(progress_);
    progressObservers_.emplace(++lastValueToken_, std::move(observer));
    return lastValueToken_;
}

void JobRunner::stopObservingValues(Token token) {
    jobObservers_.erase(token);
    progressObservers_.erase(token);
}

} // namespace kadro
