// The import run against a scripted daemon on a real socket, with the job runner's remote run and stop
// bound to the panel client as the composition root binds them: progress of this run's job only, one
// stop per run, a stop followed by completion, a busy runner, a refused job, starting over mid-run; and
// the summary state the processing screen draws.
#include "DaemonClientTestSupport.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"

#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"

#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <gmock/gmock.h>

namespace kadro {
namespace {

using namespace kadro::testing;
using namespace std::chrono_literals;
using StepState = JobProgress::StepState;
using RunPhase = ImportPanelState::Phase;

// The title is derived from the id, so importStep("a") is shown as "Step a". A step built without
// a message has only its detail to show, and the row tests depend on that difference.
JobProgress::Step importStep(std::string id, StepState state, std::string detail = "working",
                             std::optional<std::string> message = std::nullopt) {
    JobProgress::Step s;
    // Copied rather than moved, because the title on the next line still reads id.
    s.id = id;
    s.title = "Step " + id;
    s.detail = std::move(detail);
    s.state = state;
    s.message = std::move(message);
    return s;
}

// Only `finished` decides whether the run has ended; the step states are not looked at. That lets
// a test build progress whose steps are all completed but which has no end yet, a state the panel
// must draw as waiting.
JobProgress importProgress(std::vector<JobProgress::Step> steps, bool finished) {
    JobProgress p;
    p.steps = std::move(steps);
    // Each call stamps its own time, so two finished progresses built separately need not compare
    // equal. Tests therefore compare against the progress stored in their outcome.
    if (finished) p.endedAt = Date::now();
    return p;
}

// The random id keeps jobs apart: `releases` is keyed by it, and the tests that start a second job
// tell the two apart by it.
ImportJob importJob(ImportJob::Kind kind = ImportJob::Kind::singleAAF) {
    ImportJob job;
    job.id = Uuid::random();
    job.kind = kind;
    return job;
}

// Waits, turning Qt's loop, until `done` holds; a broken test fails instead of hanging.
template <class F> void waitForRun(F done) {
    // ASSERT_TRUE contains a plain return, so it can only be used in a function returning void.
    // That is why the wait lives in a helper without a result.
    ASSERT_TRUE(kadro::testing::pumpUntil<QCoreApplication>(done, 30s));
}

// A started run travels from ImportRun through the JobRunner and its remoteRun to the client, over
// the socket into heldJobAnswer, which reports once and then waits. The test decides when the job
// ends by calling release(), so everything before that call can be checked in a stable running
// state. Members are destroyed in reverse order of declaration, after the destructor body has
// closed the client.
class ImportRunTest : public ::testing::Test {
protected:
    // The fixture outlives the daemon's answers.
    asio::awaitable<quillon::Bytes> heldJobAnswer(ReceivedRequest request,
                                                  quillon::PanelDaemonRouter::Progress progress) {
        // A stop is answered at once and does not touch the held job. The run stays in its
        // stopping state until the test releases an outcome, as a daemon finishing its current
        // step would behave.
        if (request.opcode.rawValue == 0x04) co_return replyOf(PanelEmpty{});
        const auto job = request.value<ImportJob>();
        // Shared because this coroutine waits on it while the map, and later release(), hold it as
        // well.
        auto released = std::make_shared<OneShot<std::variant<ImportOutcome, std::string>>>();
        {
            // release() reads the same map. The block ends before the first co_await, so the mutex
            // is not held while the coroutine is suspended.
            std::lock_guard lock(mutex);
            releases[job.id] = released;
        }
        // Sent before the wait, so a run has progress while its answer is still outstanding. This
        // is the only progress the daemon reports; a final state can reach the run only inside the
        // outcome.
        auto report = progress({0, 1, quillon::PanelCodec::encode(running())});
        co_await std::move(report);
        auto waiting = released->wait();
        auto answer = co_await std::move(waiting);
        // The text alternative becomes an exception, which the client sees as a refused request
        // instead of an outcome.
        if (auto* refusal = std::get_if<std::string>(&answer))
            throw quillon::QuillonDaemonError::refused("operationFailed", *refusal);
        co_return replyOf(std::get<ImportOutcome>(answer));
    }
    // The daemon keeps each 0x03 job, reports one running step and answers once the test releases the
    // job's outcome; 0x04 is recorded and answered empty. A held job whose outcome is a failure text
    // is refused with that text.
    ImportRunTest() {
        // Emplaced in the constructor body, when all members exist, because the handler captures
        // `this` and uses the mutex and the map. The paths are those of a default Configuration,
        // in line with the client, which is made without arguments.
        daemon.emplace(KadroPanelClient::Configuration().paths,
                       [this](const ReceivedRequest& request, quillon::PanelDaemonRouter::Progress progress) {
                           return heldJobAnswer(request, std::move(progress));
                       });
        // The lambda holds its own reference to the client, so a runner that outlives the
        // fixture's pointer can still finish its job.
        runner->remoteRun = [client = client](ImportJob job, JobRunner::ProgressCallback progress) {
            return client->run(std::move(job), std::move(progress));
        };
        // Unlike remoteRun this captures the fixture and looks up the runner's job at the moment
        // of the stop, so the id sent is that of the job running then.
        runner->remoteStop = [this] {
            if (!runner->currentJob()) return;
            // remoteStop returns before the request has been sent, so a test has to wait for the
            // stop to arrive. Client and id are passed as coroutine parameters, which live in the
            // coroutine's frame; captures would vanish with the temporary lambda.
            spawn(MainExecutor::get(),
                  [](std::shared_ptr<KadroPanelClient> c, Uuid id) -> asio::awaitable<void> {
                      co_await c->request<PanelEmpty>(KadroCommand::stopJob, id);
                  }(client, runner->currentJob()->id),
                  "stop");
        };
    }
    // Runs before any member is destroyed, so the daemon is still there while the client closes
    // its connection.
    ~ImportRunTest() override { runOnMain(client->close()); }

    // Both what the daemon sends and what the tests expect. It carries no end time, so separate
    // calls compare equal.
    static JobProgress running() {
        return importProgress({importStep("a", StepState::completed), importStep("b", StepState::running),
                               importStep("c", StepState::pending)},
                              false);
    }
    // Ends the job with `answer`, once the daemon holds it.
    void release(const ImportJob& job, std::variant<ImportOutcome, std::string> answer) {
        // Filled under the lock and used after it, so that resume() runs without the mutex and
        // whatever it wakes may take it.
        std::shared_ptr<OneShot<std::variant<ImportOutcome, std::string>>> held;
        // start() returns before the job has crossed the socket, so its entry may not exist yet.
        // The lock is taken anew for each check, which leaves the handler room to insert.
        waitForRun([&] {
            std::lock_guard lock(mutex);
            return releases.contains(job.id);
        });
        {
            std::lock_guard lock(mutex);
            // operator[] would insert an empty pointer for an unknown id, hence the wait above.
            held = releases[job.id];
        }
        held->resume(std::move(answer));
    }
    // Counts what has arrived at the daemon, not what was asked for locally. Wait for a count
    // before expecting it.
    std::size_t stopsSent() const { return daemon->router->received(0x04).size(); }
    std::size_t runsSent() const { return daemon->router->received(0x03).size(); }

    DaemonScratchRoots roots;
    LogCapture log;
    std::mutex mutex;
    std::map<Uuid, std::shared_ptr<OneShot<std::variant<ImportOutcome, std::string>>>> releases;
    // Declared after the mutex and the map so that it is destroyed before them; its handler uses
    // both.
    std::optional<ScriptedPanelDaemon> daemon;
    std::shared_ptr<KadroPanelClient> client = KadroPanelClient::make();
    ScriptedProToolsSession scripted;
    std::shared_ptr<JobRunner> runner = std::make_shared<JobRunner>(scripted);
    // Counts calls of the callback handed to ImportRun: one for a run that ends with an outcome,
    // none for a refused one.
    int activations = 0;
    // Initialised from `runner`, so it has to stay below it.
    std::shared_ptr<ImportRun> run = std::make_shared<ImportRun>(runner, [this] { ++activations; });
};

TEST_F(ImportRunTest, FollowsItsJobAndFinishesWithTheOutcomeAndItsWarnings) {
    const auto job = importJob();
    run->start(job);
    EXPECT_TRUE(run->isPresented());
    EXPECT_EQ(run->panelState(), std::nullopt); // no progress yet
    waitForRun([&] { return run->progress().has_value(); });
    EXPECT_EQ(run->progress(), running());
    EXPECT_TRUE(run->isRunning());
    EXPECT_EQ(run->panelState()->phase, RunPhase::active);

    // The second warning carries an item and the first does not, so the comparison of
    // warningDetails below covers both forms.
    ImportOutcome outcome{importProgress({importStep("a", StepState::completed), importStep("b", StepState::completed),
                                          importStep("c", StepState::completed)},
                                         true),
                          {{"Clip gain skipped", {}}, {"Two clips moved", {{"DX 1", "A", "01:00:00:00"}}}}};
    release(job, outcome);
    waitForRun([&] { return run->outcome().has_value(); });
    // The last progress reported had step b running and c pending. The finished steps can only
    // have come from the outcome.
    EXPECT_EQ(run->progress(), outcome.progress);
    EXPECT_FALSE(run->isRunning());
    EXPECT_EQ(activations, 1);
    // Both warnings share one log line, with only their titles, joined by a middle dot.
    EXPECT_EQ(log.messages("[Import] Finished with 2 warning(s): Clip gain skipped \u00B7 Two clips moved").size(), 1u);
    const auto state = run->panelState();
    EXPECT_EQ(state->phase, RunPhase::completed);
    EXPECT_EQ(state->warnings, outcome.warningDetails);
    EXPECT_EQ(state->countText(), "3/3 steps completed");
}

// What the check found critical is said again once the run ends, after the run's own warnings.
TEST_F(ImportRunTest, TheChecksFindingsJoinTheWarningsOnceTheRunEnds) {
    const auto job = importJob();
    // Set before start(), so this also checks that starting a run does not discard the findings.
    run->setCheckFindings("The AAF check found a critical issue (Media: 20 missing).");
    run->start(job);
    waitForRun([&] { return run->progress().has_value(); });
    EXPECT_TRUE(run->panelState()->warnings.empty()) << "not while it runs";
    ImportOutcome outcome{importProgress({importStep("a", StepState::completed)}, true), {{"Clip gain skipped", {}}}};
    release(job, outcome);
    waitForRun([&] { return run->outcome().has_value(); });
    // The finding is appended as a warning of its own without items, behind the one from the
    // outcome.
    EXPECT_EQ(run->panelState()->warnings,
              (std::vector<ImportWarning>{{"Clip gain skipped", {}},
                                          {"The AAF check found a critical issue (Media: 20 missing).", {}}}));
}

TEST_F(ImportRunTest, TwoStopsSendOneAndCompletionTurnsItIntoWasStopped) {
    const auto job = importJob();
    run->stop(); // nothing runs
    run->start(job);
    waitForRun([&] { return run->progress().has_value(); });
    EXPECT_TRUE(run->canStop());
    // Nothing turns the event loop between the two calls, so the second meets a run that is
    // already stopping but whose request has not been answered.
    run->stop();
    run->stop();
    EXPECT_TRUE(run->isStopping());
    EXPECT_FALSE(run->canStop());
    waitForRun([&] { return stopsSent() == 1; });
    EXPECT_EQ(daemon->router->received(0x04)[0].value<Uuid>(), job.id);
    EXPECT_EQ(log.messages("[Import] Stop requested: stopping the step in progress").size(), 1u);

    // Step c has both a detail, "later", and a message. The row must show the message.
    release(job, ImportOutcome{importProgress({importStep("a", StepState::completed),
                                               importStep("b", StepState::completed),
                                               importStep("c", StepState::skipped, "later", "Stopped by the user")},
                                              true),
                               {}});
    waitForRun([&] { return run->outcome().has_value(); });
    EXPECT_TRUE(run->wasStopped());
    EXPECT_FALSE(run->isStopping());
    // Checked again after the run has ended, when a second stop that was merely late would have
    // had time to arrive.
    EXPECT_EQ(stopsSent(), 1u);
    EXPECT_TRUE(log.messages("[Import] Finished with").empty()); // no warnings, no line
    const auto state = run->panelState();
    // No step failed here; one skipped step is enough for completedWithErrors. That the user
    // stopped it is told separately by isStopped.
    EXPECT_EQ(state->phase, RunPhase::completedWithErrors);
    EXPECT_TRUE(state->isStopped);
    EXPECT_EQ(state->rows[2].text, "Stopped by the user");
}

TEST_F(ImportRunTest, ABusyRunnerOnlyPresentsAndAnotherJobsProgressIsIgnored) {
    const auto other = importJob();
    bool otherEnded = false;
    // This job goes straight to the runner, past ImportRun. The runner and the flag are passed by
    // reference, so the test must not leave before `ended` is set, which the wait near the end
    // ensures.
    spawn(MainExecutor::get(),
          [](JobRunner& r, ImportJob j, bool& ended) -> asio::awaitable<void> {
              co_await r.run(j);
              ended = true;
          }(*runner, other, otherEnded),
          "other");
    waitForRun([&] { return runner->progress().has_value(); }); // the other job's progress is published

    // The runner is taken, so start() only brings up the screen. The new job is not queued for
    // later either: the daemon has seen a single run at the end.
    run->start(importJob());
    EXPECT_TRUE(run->isPresented());
    EXPECT_EQ(run->job(), std::nullopt);
    EXPECT_EQ(run->progress(), std::nullopt);
    EXPECT_FALSE(run->isRunning());
    release(other, ImportOutcome{importProgress({}, true), {}});
    waitForRun([&] { return otherEnded; });
    EXPECT_EQ(run->progress(), std::nullopt);
    EXPECT_EQ(runsSent(), 1u);
}

TEST_F(ImportRunTest, ADaemonErrorRefusesTheRunAndHidesTheScreen) {
    const auto job = importJob();
    run->start(job);
    // The daemon reports progress before it refuses, so the run may already have a state to draw.
    // The refusal has to clear it, not just leave it unset.
    release(job, std::string("Pro Tools is busy with another import"));
    waitForRun([&] { return run->refusal().has_value(); });
    EXPECT_THAT(*run->refusal(), ::testing::HasSubstr("operationFailed")); // the client's description
    EXPECT_FALSE(run->isPresented());
    EXPECT_EQ(run->job(), std::nullopt);
    EXPECT_EQ(run->panelState(), std::nullopt);
    EXPECT_EQ(log.messages("[Import] Not started: ").size(), 1u);
    EXPECT_EQ(activations, 0);
}

TEST_F(ImportRunTest, StartingOverMidRunKeepsTheJobUntilItEnds) {
    const auto job = importJob();
    run->start(job);
    waitForRun([&] { return run->progress().has_value(); });
    // While the job runs this only hides the screen; job and progress stay. The same call after
    // the outcome, at the end of the test, clears everything.
    run->dismissForStartNew();
    EXPECT_FALSE(run->isPresented());
    EXPECT_EQ(run->job(), job);
    EXPECT_TRUE(run->progress().has_value());

    // The new job has another random id, so the check on job() below proves it was not taken over.
    run->start(importJob()); // still busy: the same run is shown again
    EXPECT_TRUE(run->isPresented());
    EXPECT_EQ(run->job(), job);

    release(job, ImportOutcome{importProgress({importStep("a", StepState::completed)}, true), {}});
    waitForRun([&] { return run->outcome().has_value(); });
    run->dismissForStartNew();
    EXPECT_EQ(run->job(), std::nullopt);
    EXPECT_EQ(run->outcome(), std::nullopt);
    EXPECT_EQ(run->panelState(), std::nullopt);
}

TEST_F(ImportRunTest, ARunKeepsItsRunnerWhenEveryOtherOwnerLetsItGo) {
    const auto job = importJob();
    run->start(job);
    waitForRun([&] { return run->progress().has_value(); });
    // Observes the runner without keeping it alive, so expired() tells whether the run holds a
    // reference of its own.
    std::weak_ptr<JobRunner> kept = runner;
    runner.reset(); // as the container does when it goes first
    ASSERT_FALSE(kept.expired());

    release(job, ImportOutcome{importProgress({importStep("a", StepState::completed)}, true), {}});
    waitForRun([&] { return run->outcome().has_value(); });
    EXPECT_FALSE(run->isRunning());
    EXPECT_EQ(activations, 1);
    run.reset(); // stops observing the runner it kept, which goes with it once the run's task is gone
    waitForRun([&] { return kept.expired(); });
}

// ---- the summary state ----

TEST(ImportPanelStateTest, TitlesAndSessionNamesByKind) {
    struct Case {
        ImportJob::Kind kind;
        std::optional<std::string> target;
        const char* title;
        const char* session;
        const char* done;
        const char* error;
    };
    using K = ImportJob::Kind;
    // "Mix" and "Mix.ptx" both give "Mix.ptx": the extension is added only where it is missing.
    // Without a target session the title falls back to "Session".
    for (const auto& c : std::vector<Case>{
             {K::singleAAF, "Mix", "Importing", "Mix.ptx", "Import completed", "Import finished with errors"},
             {K::multiAAF, "Mix.ptx", "Importing", "Mix.ptx", "Import completed", "Import finished with errors"},
             {K::zedizove, std::nullopt, "Organizing Pro Tools session", "Session", "Completed", "Finished with errors"}}) {
        auto job = importJob(c.kind);
        if (c.target) job.targetSession = ProToolsSessionIdentity{*c.target, "/s/" + *c.target};
        const auto s = ImportPanelState::of(job, importProgress({}, false), std::nullopt, false);
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.sessionTitle, c.session);
        EXPECT_EQ(s.doneLabel, c.done);
        EXPECT_EQ(s.errorLabel, c.error);
    }
}

TEST(ImportPanelStateTest, PhasesRowsAndCounts) {
    using S = StepState;
    struct Case {
        const char* name;
        std::vector<S> states;
        bool finished;
        RunPhase phase;
    };
    // The end time separates waiting from completed: two completed steps give waiting without it
    // and completed with it, and the same holds for no steps at all. After the end, a single
    // skipped or failed step turns completed into completedWithErrors.
    for (const auto& c : std::vector<Case>{
             {"all done, no end yet", {S::completed, S::completed}, false, RunPhase::waiting},
             {"a step runs", {S::completed, S::running}, false, RunPhase::active},
             {"ended cleanly", {S::completed, S::completed}, true, RunPhase::completed},
             {"one skipped", {S::completed, S::skipped}, true, RunPhase::completedWithErrors},
             {"one failed", {S::failed, S::completed}, true, RunPhase::completedWithErrors},
             {"no steps", {}, false, RunPhase::waiting},
             {"no steps, ended", {}, true, RunPhase::completed}}) {
        std::vector<JobProgress::Step> steps;
        // The id is the index the step is about to get: "0", then "1".
        for (auto state : c.states)
            steps.push_back(importStep(std::to_string(steps.size()), state));
        const auto s = ImportPanelState::of(importJob(), importProgress(steps, c.finished), std::nullopt, false);
        EXPECT_EQ(s.phase, c.phase) << c.name;
        EXPECT_EQ(s.isRunningStep, c.phase == RunPhase::active) << c.name;
    }
    EXPECT_EQ(ImportPanelState::of(importJob(), importProgress({}, false), std::nullopt, false).countText(),
              "0/0 steps completed");

    // Three steps for the choice of row text. A failed step shows its message, a completed one its
    // detail even though it has a message, and a skipped one without a message falls back to its
    // detail.
    auto failed = importStep("f", StepState::failed, "detail", "Could not move");
    failed.items = {{"DX 1", std::nullopt, std::nullopt}};
    auto completed = importStep("c", StepState::completed, "detail", "unused message");
    // The same items as the failed step, yet the completed row is expected to have none: items are
    // listed only where something went wrong.
    completed.items = failed.items;
    const auto skippedBare = importStep("s", StepState::skipped, "its detail");
    // The outcome passed in is empty, so the rows must come from the progress argument. The last
    // argument alone sets isStopped.
    const auto s = ImportPanelState::of(importJob(), importProgress({failed, completed, skippedBare}, true),
                                        ImportOutcome{}, true);
    using R = ImportPanelState::RowStatus;
    EXPECT_EQ(s.rows[0], (ImportPanelState::Row{"f", "Step f", "Could not move", R::error, failed.items}));
    EXPECT_EQ(s.rows[1], (ImportPanelState::Row{"c", "Step c", "detail", R::done, {}}));
    EXPECT_EQ(s.rows[2].text, "its detail");
    // Of failed, completed and skipped, only the completed step counts.
    EXPECT_EQ(s.completedCount, 1);
    EXPECT_TRUE(s.isStopped);
}

} // namespace
} // namespace kadro
