// The pipeline runner: rows and publishing under each failure policy, stops and cancellation, the
// session check, the readiness wait and the error texts.
#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/ScriptedStep.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/JobJournalFile.h"

#include "NorviProToolsKit/Errors/PTSLError.h"
#include "NorviProToolsKit/Errors/PTSLExtensionError.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/system_error.hpp>
#include <asio/use_awaitable.hpp>
#include <gtest/gtest.h>

#include <set>

namespace kadro {
namespace {

using namespace std::chrono_literals;
using State = JobProgress::StepState;
using testing::ScriptedStep;

// Picks what a scripted step does when the runner reaches it; PipelineRun::act turns each value
// into a normal return, a throw or a wait. The values differ in how a loss shows: loseProTools
// throws the client's connection error, loseProToolsInExtension throws a failed command while the
// session stops being ready, and warnOfLostConnection returns normally and leaves just warnings.
enum class Does {
    succeed,
    fail,
    failPartly,
    cancelJob,
    loseProTools,
    loseProToolsInExtension,
    failCommand,
    stopMidway,
    failAtTheStop,
    failPartlyAtTheStop,
    failWithTemporaryName,
    warnOfLostConnection
};

// What the scripting client says when Pro Tools has gone.
const std::string lostConnection = "failed to connect to all addresses; last error: UNKNOWN: ipv4:127.0.0.1:39103: "
                                   "Failed to connect to remote host: Connection refused";

// One scripted step. The name goes to the ran list and the logs, while the row is what the user
// sees, so several specs may share a row. Leaving does out gives a step that succeeds.
struct StepSpec {
    std::string name;
    ImportRow row;
    ImportFailurePolicy policy;
    Does does = Does::succeed;
};

// The end state wanted of one row. An empty message is itself an expectation: the row must carry
// no text, not merely that its text goes unchecked.
struct RowExpect {
    State state;
    std::optional<std::string> message;
};

// Holds one pipeline with what it talks to: a scripted session, a manual clock, an event loop and
// a cancellation signal. The step bodies and the date source keep a pointer to this object, so it
// has to stay where it was built for as long as the pipeline may run.
class PipelineRun {
public:
    // With the one-second probe interval passed below, the default healthWait of 5s allows five
    // readiness probes. Tests that need a custom step pass no specs and then replace pipeline,
    // reusing the session, the loop and the ran list.
    explicit PipelineRun(std::vector<StepSpec> specs, Duration healthWait = 5s) {
        std::vector<ImportRow> rows;
        ImportPipeline::Steps steps;
        for (const auto& spec : specs) {
            // Rows are collected once each, in the order they first appear, because the pipeline's
            // constructor throws on a repeated row or on one that doesn't match the steps. Specs
            // on prep, prep, importing therefore give the two rows prep, importing.
            if (std::find(rows.begin(), rows.end(), spec.row) == rows.end()) rows.push_back(spec.row);
            steps.push_back(std::make_shared<ScriptedStep>(spec.name, spec.row, spec.policy, body(spec.does), ran));
        }
        pipeline = std::make_unique<ImportPipeline>(
            rows, steps, healthWait, 1s, [this] { return tick(); }, clock);
        // Gives the session one readable track from the start, so the names the runner reads
        // before the first step are known: {"Dialog"}. Tests override this to make the read fail
        // or to show other names.
        session.onTrackNames = [] { return std::vector<std::string>{"Dialog"}; };
    }

    // Spawns the job on the loop and turns that loop on this thread until the future is ready;
    // blocking on the future instead would hang, since nothing else drives the coroutine. An
    // exception that escapes the pipeline is rethrown by get() into the test. The cancel signal's
    // slot is bound to the job, which is how a step can cancel the job it runs in.
    ImportOutcome run(ImportJob job = {}) {
        auto work = pipeline->run(std::move(job), session, [this](const JobProgress& p) { published.push_back(p); });
        auto result = asio::co_spawn(loop.context(), std::move(work),
                                     asio::bind_cancellation_slot(cancel.slot(), asio::use_future));
        // A zero wait just polls the future, leaving the thread free to run the loop's handlers
        // between checks.
        loop.runUntil([&] { return result.wait_for(0s) == std::future_status::ready; });
        return result.get();
    }

    std::vector<std::string> sessionCalls() const { return session.calls; }

    // Names of the steps whose bodies were entered, in order. It is shared with the steps, and a
    // step that is skipped or refused leaves no entry.
    std::shared_ptr<std::vector<std::string>> ran = std::make_shared<std::vector<std::string>>();
    // Snapshots copied as they are published, so a test can look at an earlier state of a row
    // after the run has moved on.
    std::vector<JobProgress> published;
    std::unique_ptr<ImportPipeline> pipeline;
    testing::ScriptedProToolsSession session;
    // Stands in for real sleeping in the readiness wait: the tests read back the pauses asked of
    // it instead of sitting through them.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

private:
    // Date source for the pipeline: successive calls give 1700000000, 1700000001 and so on. No two
    // readings are equal, so two equal start times prove that the time was kept and not taken
    // again.
    Date tick() { return Date::fromUnixSeconds(1'700'000'000.0 + static_cast<double>(ticks_++)); }

    // The returned lambda is not a coroutine itself. It hands this and does to act, whose
    // coroutine frame keeps its own copies, so a suspended step doesn't depend on the lambda's
    // captures.
    ScriptedStep::Body body(Does does) {
        return [this, does](ImportRunContext& context) { return act(does, context); };
    }

    // Runs inside the pipeline's own coroutine, so a throw here is what the runner sees as the
    // step's failure, and a break leads to co_return, a normal end. The context is held by
    // reference and has to outlive the step.
    asio::awaitable<void> act(Does does, ImportRunContext& context) {
        switch (does) {
        case Does::succeed: break;
        case Does::failWithTemporaryName:
            // The name is recorded before the throw, so the failed step leaves it in the context
            // for the runner's closing check. The pair is the name the track has now, then the one
            // it should get back.
            context.temporaryNames.push_back({"Reverb-zk", "Reverb"});
            throw std::runtime_error("boom");
        case Does::fail: throw std::runtime_error("boom");
        // The true flag marks a partial failure: under stopsImport the row fails but the job goes
        // on, unlike the plain runtime_error above. The item shows that details travel with the
        // message to the row.
        case Does::failPartly: throw ImportStepError("half done", true, {IssueItem{"Dialog", {}, {}}});
        // Emits on the slot bound to the running job and then returns normally, so this step's row
        // can still complete. The cancellation comes to light at the next step, which fails with
        // "Cancelled".
        case Does::cancelJob: cancel.emit(asio::cancellation_type::terminal); break;
        // The error type alone has to tell the runner that Pro Tools is gone here; the session is
        // left answering as ready, unlike in the two cases that follow.
        case Does::loseProTools: throw norvi::protools::PTSLError::connectionFailed(lostConnection);
        case Does::loseProToolsInExtension:
            // The extension client reports the refused connection as a failed command; Pro Tools is gone.
            session.onIsReady = [] { return false; };
            throw norvi::protools::PTSLExtensionError::commandFailed("ImportSessionData", lostConnection);
        case Does::warnOfLostConnection:
            // A step that keeps going past failed calls and warns in the client's words; Pro Tools is gone.
            session.onIsReady = [] { return false; };
            context.warn("Could not move \"Sfx 1\" onto its template track: " + lostConnection);
            context.warn("Socket closed");
            break;
        case Does::failCommand:
            // The same error kind as a lost connection reported by the extension, but the session
            // still answers as ready, so the runner has to keep the command's own text.
            throw norvi::protools::PTSLExtensionError::commandFailed("ImportSessionData", "the AAF is locked");
        case Does::stopMidway: {
            // The user stops the job while the step waits on something that would never end.
            pipeline->stop();
            // The stop was requested before this wait begins, so it has to reach an operation
            // started afterwards. The timer runs for an hour: if the stop didn't cancel it, the
            // job would not end in any useful time.
            asio::steady_timer never(co_await asio::this_coro::executor, std::chrono::hours(1));
            co_await never.async_wait(asio::use_awaitable);
            break;
        }
        case Does::failAtTheStop:
        case Does::failPartlyAtTheStop: {
            // The stop cancels the call under way, which its client reports as a failure of its own.
            pipeline->stop();
            asio::steady_timer never(co_await asio::this_coro::executor, std::chrono::hours(1));
            // Swallows the cancelled wait so that the step can fail with an error of its own, as a
            // client does that wraps the abort. What follows throws without awaiting again,
            // because a further await in a cancelled coroutine could throw the abort in its place.
            try {
                co_await never.async_wait(asio::use_awaitable);
            } catch (const std::system_error&) {
            }
            if (does == Does::failPartlyAtTheStop) throw ImportStepError("half done", true, {});
            // On its own this error would read as Pro Tools having stopped answering. Thrown after
            // the stop, it must lead to neither that message nor a warning.
            throw norvi::protools::PTSLError::connectionFailed("Cancelled");
        }
        }
        co_return;
    }

    testing::TestLoop loop;
    asio::cancellation_signal cancel;
    int ticks_ = 0;
};

std::vector<RowExpect> rowsOf(const JobProgress& progress) {
    std::vector<RowExpect> out;
    for (const auto& step : progress.steps) out.push_back({step.state, step.message});
    return out;
}

// Compares rows by position, state first and then message, and names the row's id on a mismatch.
// The size check comes first because the loop indexes both lists. ASSERT_EQ returns from this
// helper alone, so the calling test carries on after a wrong size.
void expectRows(const JobProgress& progress, const std::vector<RowExpect>& expected) {
    const auto actual = rowsOf(progress);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].state, expected[i].state) << "row " << progress.steps[i].id;
        EXPECT_EQ(actual[i].message, expected[i].message) << "row " << progress.steps[i].id;
    }
}

// Short names keep the tables below readable: the first three are rows, the next three are failure
// policies.
constexpr auto prep = ImportRow::preparingTracks;
constexpr auto importing = ImportRow::importing;
constexpr auto moving = ImportRow::applyingMovements;
constexpr auto stops = ImportFailurePolicy::stopsImport;
constexpr auto goesOn = ImportFailurePolicy::continues;
constexpr auto logs = ImportFailurePolicy::logsOnly;
const std::string kSkipped = "Skipped — previous step failed";

// One line of the policy table. ran lists the steps entered, rows the final state by row, so the
// two differ in length when steps share a row. publishes counts the snapshots, including the one
// at the start and the one at the end.
struct RunnerCase {
    std::string title;
    std::vector<StepSpec> steps;
    std::optional<std::size_t> stopBeforeStep; // shouldStop answers true when asked before this step
    std::vector<std::string> ran;
    std::vector<RowExpect> rows;
    std::size_t publishes;
};

// The publish counts follow one sum: one at the start, one at the end and two for each step begun.
// Two steps give 2 + 2*2 = 6, and a first step that ends the job gives 4. The cancelled job gives
// 6 as well, because its second step counts as begun although its body is never entered. That
// step's policy is logsOnly, yet its row fails: cancellation overrides the policy.
TEST(ImportPipelineTest, RowsAndPublishingFollowEachStepsPolicy) {
    const std::vector<RunnerCase> cases{
        {"stopsImport failure ends the job",
         {{"A", prep, stops, Does::fail}, {"B", importing, goesOn}},
         {},
         {"A"},
         {{State::failed, "boom"}, {State::skipped, kSkipped}},
         4},
        {"continues failure fails the row and goes on",
         {{"A", prep, goesOn, Does::fail}, {"B", importing, stops}},
         {},
         {"A", "B"},
         {{State::failed, "boom"}, {State::completed, std::nullopt}},
         6},
        {"logsOnly failure leaves the row to complete",
         {{"A", prep, logs, Does::fail}, {"B", importing, stops}},
         {},
         {"A", "B"},
         {{State::completed, std::nullopt}, {State::completed, std::nullopt}},
         6},
        {"partial failure under stopsImport goes on",
         {{"A", prep, stops, Does::failPartly}, {"B", importing, stops}},
         {},
         {"A", "B"},
         {{State::failed, "half done"}, {State::completed, std::nullopt}},
         6},
        {"shared row completes after its last step, a logsOnly failure included",
         {{"A", prep, stops}, {"B", prep, logs, Does::fail}, {"C", importing, stops}},
         {},
         {"A", "B", "C"},
         {{State::completed, std::nullopt}, {State::completed, std::nullopt}},
         8},
        {"a continues failure of a shared row stays failed while the next step still runs",
         {{"A", prep, goesOn, Does::fail}, {"B", prep, stops}, {"C", importing, stops}},
         {},
         {"A", "B", "C"},
         {{State::failed, "boom"}, {State::completed, std::nullopt}},
         8},
        {"stop before step 3 skips the open rows; the one left running did work, which its note says",
         {{"A", prep, stops}, {"B", importing, stops}, {"C", importing, stops}, {"D", moving, stops}},
         2,
         {"A", "B"},
         {{State::completed, std::nullopt},
          {State::skipped, "Stopped by the user part-way"},
          {State::skipped, "Stopped by the user"}},
         6},
        {"a cancelled job fails the next row with Cancelled and skips the rest",
         {{"A", prep, goesOn, Does::cancelJob}, {"B", importing, logs}, {"C", moving, logs}},
         {},
         {"A"},
         {{State::completed, std::nullopt}, {State::failed, "Cancelled"}, {State::skipped, kSkipped}},
         6},
        {"no rows: published at the start and at the end", {}, {}, {}, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        PipelineRun run(c.steps);
        std::size_t asked = 0;
        // The index is zero-based and shouldStop is asked once before each step, so 2 means the
        // third step. It answers yes just once, so the runner has to act on that first yes.
        run.pipeline->shouldStop = [&] { return c.stopBeforeStep && asked++ == *c.stopBeforeStep; };
        const auto outcome = run.run();
        EXPECT_EQ(*run.ran, c.ran);
        expectRows(outcome.progress, c.rows);
        EXPECT_EQ(run.published.size(), c.publishes);
        ASSERT_FALSE(run.published.empty());
        // The caller's last snapshot must be the very progress that is returned; a change made
        // after the final publish would show up here.
        EXPECT_EQ(run.published.back(), outcome.progress);
        EXPECT_TRUE(outcome.progress.endedAt.has_value());
        // Skipped and failed rows need an end time too, not just completed ones.
        for (const auto& step : outcome.progress.steps) EXPECT_TRUE(step.endedAt.has_value()) << step.id;
        // With no steps there is nothing to prepare for, so the session must not be touched, not
        // even by a readiness probe.
        if (c.steps.empty()) {
            EXPECT_TRUE(run.sessionCalls().empty());
        }
    }
}

// Three steps over two rows give eight snapshots: 0 is the start, 1 and 2 are A running and ended,
// 3 and 4 are B, 5 and 6 are C, and 7 is the end. The indexes used below rest on that order.
TEST(ImportPipelineTest, SnapshotsShowRowsAndTimesAsTheRunGoes) {
    PipelineRun run({{"A", prep, stops}, {"B", prep, goesOn, Does::failPartly}, {"C", importing, stops}});
    run.run();
    ASSERT_EQ(run.published.size(), 8u);
    // All pending at first, with the rows' titles and texts.
    const auto& first = run.published[0].steps;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].id, "preparingTracks");
    EXPECT_EQ(first[0].title, "Preparing tracks");
    EXPECT_EQ(first[0].detail, "Matching tracks to Pro Tools session");
    EXPECT_EQ(first[1].state, State::pending);
    // After A: the shared row stays running for B.
    EXPECT_EQ(run.published[2].steps[0].state, State::running);
    const auto startedA = run.published[1].steps[0].startedAt;
    ASSERT_TRUE(startedA);
    // B's partial failure keeps A's start time and carries the items.
    const auto& failed = run.published[4].steps[0];
    EXPECT_EQ(failed.state, State::failed);
    EXPECT_EQ(failed.startedAt, startedA);
    EXPECT_EQ(failed.items, (std::vector<IssueItem>{IssueItem{"Dialog", {}, {}}}));
}

// B and C share the importing row and the stop falls between them, so the row is skipped although
// B ran in it. Its start time has to survive as the trace of that work, and the log names the step
// that was about to start, not the row.
TEST(ImportPipelineTest, StopKeepsStartTimesAndLogsTheStep) {
    testing::LogCapture log;
    PipelineRun run({{"A", prep, stops}, {"B", importing, stops}, {"C", importing, stops}});
    int asked = 0;
    // Asked before A (0), before B (1) and before C (2), so the yes comes just ahead of C.
    run.pipeline->shouldStop = [&] { return asked++ == 2; };
    const auto outcome = run.run();
    const auto& importingRow = outcome.progress.steps[1];
    EXPECT_EQ(importingRow.state, State::skipped);
    EXPECT_TRUE(importingRow.startedAt.has_value());
    EXPECT_EQ(log.messages("[Import] Stopped", "ptsl"),
              std::vector<std::string>{"[Import] Stopped by the user before C"});
}

// Unlike the polled shouldStop, stop() is called here while B is waiting. A's completed row stays
// as it is, B's row says it was cut part-way, and C's row, never begun, gets the plain text. The
// log says "during B" where a stop between steps says "before".
TEST(ImportPipelineTest, StopEndsTheRunningStepAndStartsNoOther) {
    testing::LogCapture log;
    PipelineRun run({{"A", prep, stops}, {"B", importing, stops, Does::stopMidway}, {"C", moving, stops}});
    const auto outcome = run.run();
    EXPECT_EQ(*run.ran, (std::vector<std::string>{"A", "B"}));
    expectRows(outcome.progress, {{State::completed, std::nullopt},
                                  {State::skipped, "Stopped by the user part-way"},
                                  {State::skipped, "Stopped by the user"}});
    EXPECT_TRUE(run.pipeline->isStopped());
    EXPECT_EQ(log.messages("[Import] Stopped", "ptsl"),
              std::vector<std::string>{"[Import] Stopped by the user during B"});
}

// Once the stop has reached a step, its failure is the stop's: the job reads stopped, with no error of the
// step's own and nothing of Pro Tools having stopped answering; what a step cut short says it left undone
// closes the stop's warning.
TEST(ImportPipelineTest, AStepThatFailsOnceStoppedEndsAsTheStop) {
    const struct {
        Does does;
        std::vector<std::string> warnings;
        std::vector<std::string> lines;
    } cases[] = {
        {Does::failAtTheStop, {}, {"[Import] Stopped by the user during B"}},
        {Does::failPartlyAtTheStop,
         {"Stopped by the user: half done"},
         {"[Import] B cut short by the stop: half done", "[Import] Stopped by the user during B",
          "[Import] Warning: Stopped by the user: half done"}},
    };
    for (const auto& c : cases) {
        testing::LogCapture log;
        PipelineRun run({{"A", prep, stops}, {"B", importing, stops, c.does}, {"C", moving, stops}});
        const auto outcome = run.run();
        expectRows(outcome.progress, {{State::completed, std::nullopt},
                                      {State::skipped, "Stopped by the user part-way"},
                                      {State::skipped, "Stopped by the user"}});
        EXPECT_EQ(outcome.warnings(), c.warnings);
        auto lines = log.messages("[Import] ", "ptsl");
        // Drops the closing count line, so that the rest can be compared as a whole, order
        // included: the cut step first, then the stop, then the warning.
        std::erase_if(lines,
                      [](const std::string& line) { return line.find(" finished: ") != std::string::npos; });
        EXPECT_EQ(lines, c.lines);
    }
}

// The count of 2 out of 4 is made up of B, whose failure its policy merely logs, and C, which
// cancels the job but returns normally. A failed under its policy, and D fails on the
// cancellation, with "import stopped" in the log in spite of its logsOnly policy.
TEST(ImportPipelineTest, LogLinesNameTheStepTheMessageAndTheCounts) {
    testing::LogCapture log;
    PipelineRun run({{"A", prep, goesOn, Does::fail}, {"B", importing, logs, Does::fail},
                     {"C", moving, goesOn, Does::cancelJob}, {"D", ImportRow::combiningStereo, logs}});
    run.run();
    EXPECT_EQ(log.messages("[Import] ", "ptsl"), (std::vector<std::string>{
                                                     "[Import] A failed: boom",
                                                     "[Import] B failed (log only): boom",
                                                     "[Import] D failed, import stopped: Cancelled",
                                                     "[Import] singleAAF finished: 2/4 steps completed",
                                                 }));
}

// The job names a target session, yet an empty pipeline has no reason to compare it with the open
// one. The closing line is still written, with the job's kind and 0/0.
TEST(ImportPipelineTest, EmptyPipelineLogsZeroOfZero) {
    testing::LogCapture log;
    PipelineRun run({});
    ImportJob job;
    job.kind = ImportJob::Kind::zedizove;
    job.targetSession = ProToolsSessionIdentity{"Other", "/x.ptx"};
    run.run(job);
    EXPECT_TRUE(run.sessionCalls().empty());
    EXPECT_EQ(log.messages("[Import] ", "ptsl"),
              std::vector<std::string>{"[Import] zedizove finished: 0/0 steps completed"});
}

// A limit of 5s at 1s intervals gives five probes with a pause between each two, hence four sleeps
// and none after the last no. The failure is put on the first row although no step was entered,
// and just the start and end snapshots are published.
TEST(ImportPipelineTest, NeverReadyMeansFiveProbesFourSleepsAndTheFirstRowFails) {
    PipelineRun run({{"A", prep, stops}, {"B", importing, stops}});
    run.session.onIsReady = [] { return false; };
    const auto outcome = run.run();
    EXPECT_EQ(std::count(run.session.calls.begin(), run.session.calls.end(), "isReady"), 5);
    EXPECT_EQ(run.clock->sleeps(), (std::vector<Duration>(4, 1s)));
    EXPECT_TRUE(run.ran->empty());
    expectRows(outcome.progress, {{State::failed, "Pro Tools not responding"}, {State::skipped, kSkipped}});
    EXPECT_EQ(run.published.size(), 2u);
}

// The number of attempts is the limit divided by the interval, but at least one: 15s at 1s gives
// 15 probes, and 500ms at 1s still gives one. A yes on probe 3 ends the wait after two sleeps.
TEST(ImportPipelineTest, ReadinessWaitStopsAtTheFirstYesAndCountsAttemptsFromTheLimit) {
    struct Case {
        Duration limit;
        Duration interval;
        int readyOnProbe; // 0: never
        int probes;
        std::size_t sleeps;
        bool ready;
    };
    for (const auto& c : std::vector<Case>{{5s, 1s, 3, 3, 2, true},
                                           {15s, 1s, 0, 15, 14, false},
                                           {500ms, 1s, 0, 1, 0, false},
                                           {5s, 1s, 1, 1, 0, true}}) {
        testing::ScriptedProToolsSession session;
        int probes = 0;
        // The count is raised before it is compared, so it begins at 1 and a readyOnProbe of 0
        // can't match.
        session.onIsReady = [&] { return ++probes == c.readyOnProbe; };
        auto clock = std::make_shared<ManualClock>();
        testing::TestLoop loop;
        const bool ready = loop.await(ImportPipeline::waitUntilReady(session, c.limit, c.interval, clock));
        EXPECT_EQ(ready, c.ready);
        EXPECT_EQ(probes, c.probes);
        EXPECT_EQ(clock->sleeps().size(), c.sleeps);
    }
}

// The check runs before the readiness wait and before the first step. A refusal fails the first
// row and skips the rest; a path that differs just in trailing slashes is accepted. A stop during
// the read is not a refusal, so both rows read as stopped.
TEST(ImportPipelineTest, SessionCheckRefusesAnotherSessionWithTypographicQuotes) {
    using Identity = ProToolsSessionIdentity;
    struct Case {
        std::string title;
        std::optional<Identity> target;
        std::function<std::optional<Identity>()> open;
        std::optional<std::string> refusal;
        bool stops = false; // the user stops the job during the read
    };
    // The table is built before any run exists, so its lambda captures this pointer by reference,
    // and the loop points it at the current pipeline before each run.
    ImportPipeline* stopping = nullptr;
    const std::vector<Case> cases{
        {"no target: no check", std::nullopt, nullptr, std::nullopt},
        {"same path but trailing slashes", Identity{"Mix", "/S/Mix.ptx//"},
         [] {
             return Identity{"Mix", "/S/Mix.ptx"};
         },
         std::nullopt},
        {"no session open", Identity{"Mix", "/S/Mix.ptx"}, [] { return std::optional<Identity>(); },
         "No session is open in Pro Tools"},
        {"another session", Identity{"Mix", "/S/Mix.ptx"},
         [] {
             return Identity{"Reel 2", "/S/Reel 2.ptx"};
         },
         "The session open in Pro Tools (\u201CReel 2\u201D) isn\u2019t the one this import was prepared for "
         "(\u201CMix\u201D)"},
        {"unreadable", Identity{"Mix", "/S/Mix.ptx"},
         []() -> std::optional<Identity> {
             throw norvi::protools::PTSLExtensionError::timedOut("GetSessionName");
         },
         "Could not read the Pro Tools session: Pro Tools did not answer (GetSessionName)"},
        {"cut short by a stop", Identity{"Mix", "/S/Mix.ptx"},
         [&stopping]() -> std::optional<Identity> {
             stopping->stop();
             throw asio::system_error(asio::error::operation_aborted, "stopped");
         },
         std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        PipelineRun run({{"A", prep, stops}, {"B", importing, stops}});
        stopping = run.pipeline.get();
        run.session.onCurrentSession = c.open;
        ImportJob job;
        job.targetSession = c.target;
        const auto outcome = run.run(job);
        if (c.stops) {
            expectRows(outcome.progress,
                       {{State::skipped, "Stopped by the user"}, {State::skipped, "Stopped by the user"}});
            EXPECT_TRUE(run.ran->empty());
        } else if (c.refusal) {
            expectRows(outcome.progress, {{State::failed, c.refusal}, {State::skipped, kSkipped}});
            EXPECT_TRUE(run.ran->empty());
            // No probe at all shows that the refusal came ahead of the readiness wait.
            EXPECT_EQ(std::count(run.session.calls.begin(), run.session.calls.end(), "isReady"), 0);
        } else {
            EXPECT_EQ(*run.ran, (std::vector<std::string>{"A", "B"}));
        }
    }
}

TEST(ImportPipelineTest, ContextGetsTheTrackNamesAtStartAfterTheReadinessWait) {
    for (bool readable : {true, false}) {
        PipelineRun run({});
        // Two layers of optional keep two answers apart: the outer one says that the step ran, the
        // inner one whether the track names could be read.
        std::optional<std::optional<std::vector<std::string>>> seen;
        auto step = std::make_shared<ScriptedStep>(
            "A", prep, stops,
            ScriptedStep::doing([&](ImportRunContext& context) { seen = context.trackNamesAtStart; }),
            run.ran);
        run.pipeline = std::make_unique<ImportPipeline>(std::vector<ImportRow>{prep}, ImportPipeline::Steps{step}, 5s);
        if (!readable) run.session.onTrackNames = nullptr; // fails: "not scripted"
        run.run();
        ASSERT_TRUE(seen.has_value());
        // Unreadable names reach the step as an empty optional, not as an empty list, and don't
        // stop the job.
        EXPECT_EQ(*seen, readable ? std::optional(std::vector<std::string>{"Dialog"}) : std::nullopt);
        // The exact list fixes the order, probe first and names second, and shows that a failed
        // read is not repeated. Without a target there is no session check in it.
        EXPECT_EQ(run.session.calls, (std::vector<std::string>{"isReady", "trackNames(all)"}));
    }
}

TEST(ImportPipelineTest, DetailReportsReachTheRunningRowOnly) {
    PipelineRun run({});
    // The step is a coroutine lambda without captures, so its suspended frame needs nothing from
    // the lambda object.
    auto step = std::make_shared<ScriptedStep>(
        "A", importing, stops,
        [](ImportRunContext& context) -> asio::awaitable<void> {
            context.reportDetail("Importing 3 of 7");
            co_return;
        },
        run.ran);
    run.pipeline = std::make_unique<ImportPipeline>(std::vector<ImportRow>{importing}, ImportPipeline::Steps{step}, 5s);
    const auto outcome = run.run();
    EXPECT_EQ(outcome.progress.steps[0].detail, "Importing 3 of 7");
    // One step gives 2 + 2 = 4 snapshots, and the reported detail adds a fifth between running and
    // completed, at index 2.
    ASSERT_EQ(run.published.size(), 5u); // the detail is published of its own
    EXPECT_EQ(run.published[2].steps[0].detail, "Importing 3 of 7");
    EXPECT_EQ(run.published[2].steps[0].state, State::running);
}

// The three refusals are a row that no step fills, a row given twice and a step whose row is not
// listed. The step's null body is of no matter, since nothing is run.
TEST(ImportPipelineTest, RowsMustMatchTheStepsRows) {
    auto ran = std::make_shared<std::vector<std::string>>();
    auto step = std::make_shared<ScriptedStep>("A", prep, stops, nullptr, ran);
    EXPECT_THROW(ImportPipeline({prep, importing}, {step}, 5s), std::invalid_argument);
    EXPECT_THROW(ImportPipeline({prep, prep}, {step}, 5s), std::invalid_argument);
    EXPECT_THROW(ImportPipeline({}, {step}, 5s), std::invalid_argument);
    EXPECT_NO_THROW(ImportPipeline({prep}, {step}, 5s));
}

// message() and items() work on the exception alone, without a session. A timed-out command is
// named, a failed one keeps its own text, and an unreadable answer is reported without its raw
// content. Both client connection errors read the same, and just the step error brings items, two
// in this case.
TEST(ImportPipelineTest, EveryErrorBecomesOneMessageAndItsItems) {
    struct Case {
        std::exception_ptr error;
        std::string message;
        std::size_t items;
    };
    const std::vector<Case> cases{
        {std::make_exception_ptr(
             ImportStepError("Step said so", false, {IssueItem{"A", {}, {}}, IssueItem{"B", {}, {}}})),
         "Step said so", 2},
        {std::make_exception_ptr(norvi::protools::PTSLExtensionError::timedOut("Import")),
         "Pro Tools did not answer (Import)", 0},
        {std::make_exception_ptr(
             norvi::protools::PTSLExtensionError::commandFailed("Import", "No such file")),
         "No such file", 0},
        {std::make_exception_ptr(
             norvi::protools::PTSLExtensionError::malformedResponse("Import", "{garbage")),
         "Pro Tools sent an unreadable answer (Import)", 0},
        {std::make_exception_ptr(norvi::protools::PTSLExtensionError::notConnected()),
         "Pro Tools is not connected", 0},
        {std::make_exception_ptr(asio::system_error(asio::error::operation_aborted)), "Cancelled", 0},
        {std::make_exception_ptr(std::runtime_error("disk full")), "disk full", 0},
        {std::make_exception_ptr(norvi::protools::PTSLError::connectionFailed(lostConnection)),
         "Pro Tools stopped answering", 0},
        {std::make_exception_ptr(norvi::protools::PTSLError::timeout("GetTrackList")), "Pro Tools stopped answering",
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImportPipeline::message(c.error), c.message);
        EXPECT_EQ(ImportPipeline::items(c.error).size(), c.items) << c.message;
    }
}

TEST(ImportPipelineTest, WarningsReachTheOutcomeInOrder) {
    testing::LogCapture log;
    PipelineRun run({});
    auto step = std::make_shared<ScriptedStep>(
        "A", prep, stops,
        [](ImportRunContext& context) -> asio::awaitable<void> {
            context.warn("first");
            context.warn("second", {IssueItem{"FX", {}, {}}});
            co_return;
        },
        run.ran);
    run.pipeline = std::make_unique<ImportPipeline>(std::vector<ImportRow>{prep}, ImportPipeline::Steps{step}, 5s);
    const auto outcome = run.run();
    EXPECT_EQ(outcome.warnings(), (std::vector<std::string>{"first", "second"}));
    // warnings() gives the texts alone; the items are kept in warningDetails, at the same index as
    // their text.
    EXPECT_EQ(outcome.warningDetails[1].items, (std::vector<IssueItem>{IssueItem{"FX", {}, {}}}));
    EXPECT_EQ(log.messages("[Import] Warning", "ptsl"),
              (std::vector<std::string>{"[Import] Warning: first", "[Import] Warning: second"}));
}

// Pro Tools gone mid-job: the step says so in the user's words, and a warning says what the job left,
// which the session can no longer be asked.
TEST(ImportPipelineTest, ProToolsGoneMidJobIsSaidSoWithWhatTheJobLeft) {
    // The step names differ from the row titles on purpose: the warning has to say "Importing",
    // not "Combine stereo". No journal folder is set, so the warning can name the finished row but
    // not the tracks it made.
    PipelineRun run({{"Import AAF", prep, stops}, {"Combine stereo", importing, stops, Does::loseProTools},
                     {"Apply movements", moving, stops}});
    const auto outcome = run.run();
    expectRows(outcome.progress, {{State::completed, std::nullopt},
                                  {State::failed, "Pro Tools stopped answering"},
                                  {State::skipped, kSkipped}});
    EXPECT_EQ(outcome.warnings(),
              (std::vector<std::string>{"Pro Tools stopped answering during \u201CImporting\u201D; the job ended "
                                        "there. What \u201CPreparing tracks\u201D made stays in the session, unchecked: look "
                                        "for the tracks the job added before opening it again"}));
    EXPECT_EQ(*run.ran, (std::vector<std::string>{"Import AAF", "Combine stereo"}));
}

// The same when the failure is only the wire's text: a step whose command failed while Pro Tools no longer
// answers lost Pro Tools. A failed command while Pro Tools answers keeps its own text.
TEST(ImportPipelineTest, ACommandFailedWhileProToolsIsGoneIsSaidSo) {
    // The loss comes in the first step, with no row completed, so the warning says that the
    // session had not been changed.
    PipelineRun gone({{"Import AAF", prep, stops, Does::loseProToolsInExtension}, {"Apply movements", moving, stops}});
    const auto outcome = gone.run();
    expectRows(outcome.progress, {{State::failed, "Pro Tools stopped answering"}, {State::skipped, kSkipped}});
    EXPECT_EQ(outcome.warnings(), (std::vector<std::string>{"Pro Tools stopped answering during \u201CPreparing tracks\u201D; "
                                                            "the job ended before it had changed the session"}));

    // The counterpart: the same kind of error with a session that still answers keeps its text,
    // and the row shows the command's own reason.
    PipelineRun answering({{"Import AAF", prep, stops, Does::failCommand}});
    expectRows(answering.run().progress, {{State::failed, "the AAF is locked"}});
}

// A name a step could not give back is warned of at the job's end only when the session still shows it:
// the end's tidy may have given it back meanwhile.
TEST(ImportPipelineTest, ATemporaryNameIsWarnedOfOnlyWhileTheSessionStillShowsIt) {
    const std::string stuck = "Some tracks kept a temporary name: rename Reverb-zk to Reverb";
    for (const bool stillThere : {true, false}) {
        SCOPED_TRACE(stillThere);
        PipelineRun run({{"Import template", prep, stops, Does::failWithTemporaryName}});
        // Replaces the names scripted by PipelineRun, so the session gives this same list whenever
        // it is asked during the run, at the start as well as at the end.
        run.session.onTrackNames = [stillThere] {
            return std::vector<std::string>{stillThere ? "Reverb-zk" : "Reverb", "Dialog"};
        };
        const auto warnings = run.run().warnings();
        // Counts this one text instead of comparing the whole list, so other warnings of the
        // failed job don't matter here.
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), stuck), stillThere ? 1 : 0)
            << ::testing::PrintToString(warnings);
    }
}

// A journaled run removes its journal when it ends, except when it lost Pro Tools: what it left could not be
// read then, so the journal stays to be offered once Pro Tools answers.
TEST(ImportPipelineTest, TheJournalGoesWithTheJobUnlessProToolsWentAway) {
    struct Case {
        Does does;
        bool kept;
    };
    for (const auto& [does, kept] : {Case{Does::succeed, false}, Case{Does::fail, false}, Case{Does::loseProTools, true}}) {
        SCOPED_TRACE(kept);
        testing::ScratchFolder folder;
        PipelineRun run({{"Import AAF", prep, stops}, {"Combine stereo", importing, stops, does}});
        run.pipeline->journalFolder = folder.path();
        ImportJob job;
        job.id = Uuid::random();
        job.targetSession = ProToolsSessionIdentity{"Reel", ""};
        // Matches the job's target by name, with an empty path on both sides, so the session check
        // passes and the steps get to run.
        run.session.onCurrentSession = [] { return std::optional(ProToolsSessionIdentity{"Reel", ""}); };
        (void)run.run(job);
        const auto left = JobJournalFile::all(folder.path());
        ASSERT_EQ(left.size(), kept ? 1u : 0u);
        if (!kept) continue;
        EXPECT_TRUE(left.front().lostProTools);
        EXPECT_EQ(left.front().cutStep(), std::string(title(importing)));
        EXPECT_EQ(left.front().tracksAtStart, std::optional(std::vector<std::string>{"Dialog"}));
    }
}

// Pro Tools lost in a step whose failures let the job go on, or in one that only warned of its failed calls:
// the job ends there with one warning in the user's words (row titles, the tracks the journal says it made,
// never the client's text or a step's name) and keeps its journal as a cut job.
TEST(ImportPipelineTest, ProToolsLostInAStepThatGoesOnEndsTheJobInTheUsersWords) {
    for (const auto does : {Does::loseProTools, Does::warnOfLostConnection}) {
        SCOPED_TRACE(does == Does::loseProTools ? "failed" : "warned");
        testing::ScratchFolder folder;
        PipelineRun run({{"ImportAAF", importing, stops},
                         {"MatchTemplate", moving, goesOn, does},
                         {"ColorAndNameTracks", ImportRow::coloringTracks, goesOn}});
        run.pipeline->journalFolder = folder.path();
        ImportJob job;
        job.id = Uuid::random();
        const auto outcome = run.run(job);
        expectRows(outcome.progress,
                   {{State::completed, std::nullopt}, {State::failed, "Pro Tools stopped answering"}, {State::skipped, kSkipped}});
        EXPECT_EQ(*run.ran, (std::vector<std::string>{"ImportAAF", "MatchTemplate"}));
        const auto warnings = outcome.warnings();
        // Exactly one: in the warned variant the step's own two warnings, the client's text and
        // "Socket closed", have to give way to the single closing one.
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
        EXPECT_EQ(warnings.front(), "Pro Tools stopped answering during \u201CApplying movements\u201D; the job ended there "
                           "and had made no track in the session");
        const auto left = JobJournalFile::all(folder.path());
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(left.front().lostProTools);
    }
}

} // namespace
} // namespace kadro
