// The job runner as the panel drives it: a remote run whose progress arrives from another thread lands
// every value on the panel's main thread before the run ends; a failing remote run frees the runner; a
// local run goes through its pipeline against the stand-in over real gRPC.
#include "Kadro2PanelUI/Core/Pipeline/JobProgressFinished.h"
#include "Kadro2PanelUI/Platform/PanelMainThread.h"

#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/Pipeline/JobRunner.h"
#include "KadroApp/Pipeline/Steps/ColorAndNameTracksStep.h"
#include "KadroApp/Pipeline/Steps/ReorderTracksStep.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainExecutor.h"

#include <QCoreApplication>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>
#include <gmock/gmock.h>

#include <future>
#include <stdexcept>

namespace kadro {
namespace {

using namespace std::chrono_literals;

// The detail carries the number, so that observers can tell snapshots apart. `ended` sets only the
// end time and leaves the step's state alone: (40, true) gives detail "40" and an end time.
JobProgress runnerProgressOf(int completed, bool ended) {
    JobProgress p;
    p.steps.resize(1);
    p.steps[0].id = "importing";
    p.steps[0].detail = std::to_string(completed);
    if (ended) p.endedAt = Date::now();
    return p;
}

// The random ID lets a test recognise which run an observer is told about.
ImportJob runnerJob() {
    ImportJob job;
    job.id = Uuid::random();
    return job;
}

class PanelJobRunnerTest : public ::testing::Test {
protected:
    // Runs `work` on the panel's main thread, turning the Qt event loop until it ends.
    template <class T> T onMain(asio::awaitable<T> work) {
        auto future = asio::co_spawn(MainExecutor::get(), std::move(work), asio::use_future);
        // Waiting on the future directly would block the very thread that has to run the work. The
        // zero wait only asks whether the result is there; between checks the loop sleeps until Qt
        // has an event.
        while (future.wait_for(0s) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Rethrows on the caller's side whatever the work threw.
        return future.get();
    }

    // A remote run on a worker thread that reports `count` snapshots, then returns or fails.
    JobRunner::RemoteRun remoteOnWorker(int count, bool fails) {
        // A plain lambda that calls a member coroutine. If the lambda were the coroutine, its
        // captures would live in the lambda object, which may be gone when the coroutine resumes;
        // arguments are copied into the coroutine's frame.
        return [this, count, fails](ImportJob, JobRunner::ProgressCallback progress) {
            return runOnWorker(count, fails, std::move(progress));
        };
    }
    // The fixture outlives the run.
    asio::awaitable<ImportOutcome> runOnWorker(int count, bool fails, JobRunner::ProgressCallback progress) {
        // Awaited here, so this frame stays alive until the worker part has ended. ranOffMain is
        // written on the worker and read by the test only after the run, so the two threads never
        // touch it at once.
        co_return co_await isolated(worker.get_executor(),
                                    reportedOnWorker(count, fails, progress, &ranOffMain));
    }
    static asio::awaitable<ImportOutcome>
    reportedOnWorker(int count, bool fails, JobRunner::ProgressCallback progress, bool* offMain) {
        *offMain = !PanelMainThread::isCurrent();
        // Each report is awaited before the next is made, which keeps the snapshots in order. Only
        // the last one, i == count, has an end time.
        for (int i = 1; i <= count; ++i)
            co_await progress(runnerProgressOf(i, i == count));
        // Thrown after the reports, so a failing run still leaves progress behind.
        if (fails) throw std::runtime_error("daemon went away");
        co_return ImportOutcome{runnerProgressOf(count, true), {}};
    }

    asio::thread_pool worker{1};
    // Here to show that a remote run makes no calls on the local session.
    testing::ScriptedProToolsSession scripted;
    // run() asks for a pipeline even when the work is remote; this one has no steps.
    ImportPipeline unusedPipeline{{}, {}, 1s};
    bool ranOffMain = false;
};

TEST_F(PanelJobRunnerTest, RemoteProgressLandsOnMainBeforeTheRunEnds) {
    JobRunner runner(scripted);
    // Setting this hook is what makes run() go remote.
    runner.remoteRun = remoteOnWorker(40, false);
    std::vector<std::string> seen;
    bool allOnMain = true;
    runner.observeProgress([&](const std::optional<JobProgress>& p) {
        allOnMain = allOnMain && PanelMainThread::isCurrent();
        if (p) seen.push_back(p->steps[0].detail);
    });

    const auto outcome = onMain(runner.run(runnerJob(), unusedPipeline));

    EXPECT_TRUE(ranOffMain);
    EXPECT_TRUE(allOnMain);
    // All 40 must arrive by the time run() has returned: none merged, dropped or still under way.
    ASSERT_EQ(seen.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(seen[i], std::to_string(i + 1));
    ASSERT_TRUE(runner.progress());
    EXPECT_TRUE(isFinished(*runner.progress()));
    // Only the steps are compared, because the last snapshot and the outcome each take their end
    // time from their own Date::now().
    EXPECT_EQ(runner.progress()->steps, outcome.progress.steps);
    EXPECT_FALSE(runner.isBusy());
    EXPECT_TRUE(scripted.calls.empty());
}

TEST_F(PanelJobRunnerTest, FailingRemoteRunFreesTheRunnerForTheNext) {
    JobRunner runner(scripted);
    runner.remoteRun = remoteOnWorker(3, true);
    // The error crosses from the worker through the runner and comes out of onMain().
    try {
        onMain(runner.run(runnerJob(), unusedPipeline));
        ADD_FAILURE() << "expected the remote error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "daemon went away");
    }
    // The job is cleared after the failure, but the last progress, "3", stays readable.
    EXPECT_EQ(runner.currentJob(), std::nullopt);
    EXPECT_EQ(runner.progress()->steps[0].detail, "3");

    runner.remoteRun = remoteOnWorker(1, false);
    const auto next = runnerJob();
    std::vector<std::optional<Uuid>> jobs;
    runner.observeCurrentJob(
        [&](const std::optional<ImportJob>& j) { jobs.push_back(j ? std::optional(j->id) : std::nullopt); });
    onMain(runner.run(next, unusedPipeline));
    // The observer is told the current value on registering, hence the leading nullopt; then come
    // the start and the end of the run.
    EXPECT_EQ(jobs, (std::vector<std::optional<Uuid>>{std::nullopt, next.id, std::nullopt}));
}

TEST(PanelJobProgressTest, FinishedExactlyWithAnEndTime) {
    JobProgress ended;
    ended.endedAt = Date::now();
    EXPECT_TRUE(isFinished(ended));

    auto allDone = runnerProgressOf(1, false);
    // A completed step alone does not make the job finished, since the end time is missing.
    allDone.steps[0].state = JobProgress::StepState::completed;
    EXPECT_FALSE(isFinished(allDone));
}

// The local path: the panel's runner without remote hooks, on the stand-in's session.
class PanelJobRunnerStandInTest : public testing::LiveSessionFixture {};

TEST_F(PanelJobRunnerStandInTest, LocalRunGoesThroughThePipelineOnTheSession) {
    auto live = facadeFor();
    openLayout({"rain", "dialog"});
    ImportJob job = runnerJob();
    job.kind = ImportJob::Kind::zedizove;
    auto& categories = job.importSettings.categorySettings;
    categories.order = {ClipCategory::speech, ClipCategory::sfx};
    categories.categoryRows.clear();
    categories.bucketRows.clear();
    // The session has rain above dialog; the edited project puts dialog first.
    for (auto [name, category] :
         {std::pair{"dialog", ClipCategory::speech}, std::pair{"rain", ClipCategory::sfx}}) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = t.proToolsName = name;
        t.category = category;
        job.edited.tracks.push_back(t);
    }
    // Original and edited are the same, so the move must come from comparing with the session's
    // order, not from an edit within the job.
    job.original = job.edited;
    using Policy = ImportFailurePolicy;
    // Each step names the row it reports under, so the two rows and two steps give the two entries
    // checked in the outcome.
    ImportPipeline pipeline(
        {ImportRow::applyingMovements, ImportRow::applyingNames},
        {std::make_shared<ReorderTracksStep>("ReorderTracks", ImportRow::applyingMovements, Policy::logsOnly,
                                             true),
         std::make_shared<ColorAndNameTracksStep>("ColorAndNameTracks", ImportRow::applyingNames,
                                                  Policy::continues, false, true)},
        15s, 1s, {}, clock);
    JobRunner runner(*live);
    std::vector<JobProgress> seen;
    runner.observeProgress([&](const std::optional<JobProgress>& p) {
        if (p) seen.push_back(*p);
    });

    const auto outcome = run(runner.run(job, pipeline));

    using State = JobProgress::StepState;
    // Stops here on a wrong count, since the next lines index into the steps.
    ASSERT_EQ(outcome.progress.steps.size(), 2u);
    EXPECT_EQ(outcome.progress.steps[0].state, State::completed);
    EXPECT_EQ(outcome.progress.steps[1].state, State::completed);
    EXPECT_TRUE(isFinished(outcome.progress));
    // Reordered; the user's own names stand, since the naming style reaches only names the job makes.
    EXPECT_EQ(sessionTrackNames(), (std::vector<std::string>{"dialog", "rain"}));
    ASSERT_FALSE(seen.empty());
    // The observer's last value equals the returned progress as a whole: both come from this one
    // local run.
    EXPECT_EQ(seen.back(), outcome.progress);
    EXPECT_FALSE(runner.isBusy());
}

} // namespace
} // namespace kadro
