// The job runner: one job at a time, its published job and progress, and the remote hooks.
#include "KadroApp/Pipeline/JobRunner.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/ScriptedStep.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Testing/LogCapture.h"

#include <asio/use_future.hpp>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace std::chrono_literals;
using ScriptedStep = testing::ScriptedStep;

// Takes the future by value, so the coroutine's frame holds it for as long as the step waits.
asio::awaitable<void> untilReleased(OneShot<bool>::Future released) {
    co_await released.wait();
}

// The progress of a remote run: its one step, "importing".
JobProgress remoteImporting() {
    JobProgress snapshot;
    snapshot.steps.resize(1);
    snapshot.steps[0].id = "importing";
    return snapshot;
}

// A remote run that reports `snapshot`, then ends with it and one warning, or fails when `fails`.
asio::awaitable<ImportOutcome> reportThen(JobProgress snapshot, bool fails,
                                          JobRunner::ProgressCallback progress) {
    // The snapshot is awaited before the throw, so it is already published when the run fails.
    co_await progress(snapshot);
    if (fails) throw std::runtime_error("connection lost");
    co_return ImportOutcome{snapshot, {ImportWarning{"remote", {}}}};
}

// A remote run that hands its progress callback to the test's `kept`.
asio::awaitable<ImportOutcome> keepCallback(JobRunner::ProgressCallback& kept,
                                            JobRunner::ProgressCallback progress) {
    kept = std::move(progress);
    co_return ImportOutcome{};
}

class JobRunnerTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the loop exists when its executor is
    // installed, and that happens before a test makes its runner.
    JobRunnerTest() { MainExecutor::install(loop.executor()); }

    // The step records its run in the shared list `ran`, which tells a test whether a pipeline was
    // used. With a null body the step ends without waiting for anything.
    ImportPipeline pipelineWith(ScriptedStep::Body body) {
        auto step = std::make_shared<testing::ScriptedStep>("Wait", ImportRow::importing,
                                                            ImportFailurePolicy::stopsImport, std::move(body), ran);
        return ImportPipeline({ImportRow::importing}, {step}, 1s);
    }
    static ImportJob jobOf(ImportJob::Kind kind = ImportJob::Kind::singleAAF) {
        ImportJob job;
        job.id = Uuid::random();
        job.kind = kind;
        return job;
    }
    template <class T> std::future<T> spawn(asio::awaitable<T> work) {
        return asio::co_spawn(loop.context(), std::move(work), asio::use_future);
    }
    // A job through `runner` with `remote` as its remote hook, which replaces the pipeline.
    std::future<ImportOutcome> runRemotely(JobRunner& runner, JobRunner::RemoteRun remote) {
        runner.remoteRun = std::move(remote);
        return spawn(runner.run(jobOf(), unused));
    }
    template <class T> T finish(std::future<T>& future) {
        // The loop has to be driven until the result is there, as get() alone would block this
        // thread. get() then rethrows whatever the coroutine threw.
        loop.runUntil([&] { return future.wait_for(0s) == std::future_status::ready; });
        return future.get();
    }

    testing::TestLoop loop;
    testing::ScriptedProToolsSession session;
    std::shared_ptr<std::vector<std::string>> ran = std::make_shared<std::vector<std::string>>();
    // Must stay below `ran`: members are built in the order of declaration, and pipelineWith hands
    // `ran` to its step.
    ImportPipeline unused = pipelineWith(nullptr);
};

TEST_F(JobRunnerTest, AdmitsOneJobAtATimeAndKeepsTheFinalSnapshot) {
    session.onTrackNames = [] { return std::vector<std::string>{}; };
    JobRunner runner(session);
    std::vector<std::optional<JobProgress>> seen;
    runner.observeProgress([&](const std::optional<JobProgress>& p) { seen.push_back(p); });
    auto [release, released] = OneShot<bool>::make();
    auto pipeline =
        pipelineWith([released = released](ImportRunContext&) { return untilReleased(released); });
    const auto first = jobOf();
    auto running = spawn(runner.run(first, pipeline));
    // Once the step has noted itself in `ran`, the job is under way and stays open until the
    // release, so the checks that follow see a running job.
    loop.runUntil([&] { return !ran->empty(); });
    EXPECT_TRUE(runner.isBusy());
    ASSERT_TRUE(runner.progress());
    EXPECT_EQ(runner.progress()->steps[0].state, JobProgress::StepState::running);

    auto other = pipelineWith(nullptr);
    auto refused = spawn(runner.run(jobOf(), other));
    EXPECT_THROW(finish(refused), ImportStepError);
    // The refused job must not replace the admitted one as the current job.
    EXPECT_EQ(runner.currentJob()->id, first.id);

    // Has to come before finish(running), which would otherwise wait on a step that is itself
    // waiting for this release.
    release.resume(true);
    const auto outcome = finish(running);
    EXPECT_FALSE(runner.isBusy());
    EXPECT_EQ(runner.progress(), std::optional(outcome.progress));
    EXPECT_EQ(seen.front(), std::nullopt);

    // The next admission clears the last job's snapshot before its own first one.
    seen.clear();
    auto next = pipelineWith(nullptr);
    auto again = spawn(runner.run(jobOf(), next));
    finish(again);
    // Asserted rather than expected, because the next lines index the first two entries.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::nullopt);
    EXPECT_EQ(seen[1]->steps[0].state, JobProgress::StepState::pending);
}

TEST_F(JobRunnerTest, RemoteRunReplacesThePipelineAndPublishesItsSnapshots) {
    JobRunner runner(session);
    const JobProgress remoteSnapshot = remoteImporting();
    // The lambda is no coroutine itself. It returns the one reportThen makes, whose frame has its
    // own copy of the snapshot, so nothing is read through the capture once the run is under way.
    auto running = runRemotely(runner, [&remoteSnapshot](ImportJob, JobRunner::ProgressCallback progress) {
        return reportThen(remoteSnapshot, false, std::move(progress));
    });
    const auto outcome = finish(running);
    // Had the pipeline run as well, its step would have left an entry here.
    EXPECT_TRUE(ran->empty());
    EXPECT_TRUE(session.calls.empty());
    EXPECT_EQ(outcome.warnings(), std::vector<std::string>{"remote"});
    EXPECT_EQ(runner.progress(), std::optional(remoteSnapshot));
    EXPECT_FALSE(runner.isBusy());
}

TEST_F(JobRunnerTest, AJobWithoutAPipelineRunsOnlyRemotely) {
    JobRunner runner(session);
    // With neither a pipeline nor a remote hook there is nothing to run. The job fails with a
    // logic_error, and the runner stays free for the next one.
    auto refused = spawn(runner.run(jobOf()));
    EXPECT_THROW(finish(refused), std::logic_error);
    EXPECT_FALSE(runner.isBusy());
    runner.remoteRun = [](ImportJob, JobRunner::ProgressCallback) -> asio::awaitable<ImportOutcome> {
        co_return ImportOutcome{{}, {ImportWarning{"remote", {}}}};
    };
    auto running = spawn(runner.run(jobOf()));
    EXPECT_EQ(finish(running).warnings(), std::vector<std::string>{"remote"});
    EXPECT_TRUE(session.calls.empty());
}

TEST_F(JobRunnerTest, RemoteFailurePassesThroughAndLeavesTheRunnerIdle) {
    JobRunner runner(session);
    const JobProgress last = remoteImporting();
    auto running = runRemotely(runner, [&last](ImportJob, JobRunner::ProgressCallback progress) {
        return reportThen(last, true, std::move(progress));
    });
    // Caught by hand because the message is checked too: the remote error must arrive unchanged.
    // ADD_FAILURE covers a run that throws nothing.
    try {
        finish(running);
        ADD_FAILURE() << "expected the remote error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "connection lost");
    }
    EXPECT_FALSE(runner.isBusy());
    // The last snapshot reported before the failure stays published, though the run gave no
    // outcome.
    EXPECT_EQ(runner.progress(), std::optional(last));
}

TEST_F(JobRunnerTest, SnapshotsAfterTheRunnerIsGoneAreDropped) {
    JobRunner::ProgressCallback kept;
    {
        // The runner lives only in this block, while `kept` is declared outside it and so still
        // holds the callback when the runner is destroyed.
        JobRunner runner(session);
        auto running = runRemotely(runner, [&kept](ImportJob, JobRunner::ProgressCallback progress) {
            return keepCallback(kept, std::move(progress));
        });
        finish(running);
    }
    auto late = spawn(kept(JobProgress{}));
    // The callback's work runs on the loop, so an error in it would only surface here, through the
    // future.
    EXPECT_NO_THROW(finish(late));
}

TEST_F(JobRunnerTest, StartLineNamesTheKindAndTheJob) {
    // Created before the run, so that it is listening when the start line is written.
    testing::LogCapture log;
    JobRunner runner(session);
    runner.remoteRun = [](ImportJob, JobRunner::ProgressCallback) -> asio::awaitable<ImportOutcome> {
        co_return ImportOutcome{};
    };
    const auto job = jobOf(ImportJob::Kind::zedizove);
    auto pipeline = pipelineWith(nullptr);
    auto running = spawn(runner.run(job, pipeline));
    finish(running);
    // Comparing the whole list also shows that the run logs no second line under this tag. The
    // line names the job by its kind and id.
    EXPECT_EQ(log.messages("[Jobs]"), std::vector<std::string>{"[Jobs] zedizove " + job.id.text() + " started"});
}

} // namespace
} // namespace kadro
