// The command router behind the real socket server, over the stand-in: refusals, jobs with their
// stop, progress and session report, classifications and paths that are not regular files.
#include "Kadro2PanelDaemon/tests/support/RouterFixture.h"

#include "KadroApp/Pipeline/ImportPipelines.h"
#include "Morvane/Models/AAFCheckResult.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Classification/ClassificationProgress.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"

#include <sys/stat.h>

#include <filesystem>

namespace kadro::testing {
namespace {

using quillon::Bytes;
using quillon::PanelOpcode;

namespace fs = std::filesystem;
using Refusal = std::pair<std::string, std::string>;

// The returned reference points into `progress`, so the caller has to keep that snapshot in a
// named variable while it reads the row, as the tests below do with `outcome` and `last`.
const JobProgress::Step& stepOf(const JobProgress& progress, const std::string& id) {
    for (const auto& step : progress.steps)
        if (step.id == id) return step;
    throw std::runtime_error("no step " + id);
}

PanelUIAction focusAction() {
    PanelUIAction action;
    action.name = "focus";
    return action;
}

class CommandRouter : public RouterFixture {
protected:
    // The error code and message a request ends with.
    Refusal refusal(Client& client, std::uint64_t id) {
        const auto answer = client.answer(id);
        if (!answer.error) return {"(no error)", ""};
        return {answer.error->code(), answer.error->message()};
    }

    // A job whose first step waits for `gate`; returns once that step runs.
    ImportJob startGatedJob(Client& client, std::uint64_t requestID, OneShot<bool> gate) {
        // Only the first step has a gate. Second and Third could run as soon as it opens, so their
        // absence from the list of steps run shows that a stop took hold. The script leaves its
        // row at the default, which the tests look up as "preparingTracks".
        ScriptedSteps script;
        script.names = {"First", "Second", "Third"};
        script.gates["First"] = gate;
        scriptJobs(script);
        ImportJob j = job();
        client.command(KadroCommand::runJob, requestID, j);
        // `ran` must be empty when this helper is called: an entry left by an earlier job would
        // satisfy the wait before this job has started. The check is an EXPECT because
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(eventually([this] { return !ran->empty(); })) << "the job never started";
        return j;
    }
};

TEST_F(CommandRouter, RefusalsCarryTheirCodeAndMessage) {
    LogCapture log;
    auto client = connect();
    // Each of the two jobs differs from the fixture's plain job in one field, the missing target
    // or the split categories, so that field alone accounts for its refusal.
    ImportJob noTarget = job();
    noTarget.targetSession.reset();
    ImportJob split = job();
    split.splitCategories = std::set<ClipCategory>{ClipCategory::music};
    client->request(PanelOpcode{0x0a}, 1);
    client->request(PanelOpcode{0x1f}, 2);
    client->command(KadroCommand::runJob, 3, noTarget);
    client->command(KadroCommand::runJob, 4, split);
    client->command(KadroCommand::stopJob, 5, Uuid::random());
    const Refusal expected[] = {
        {"unknownCommand", "This Kadro helper does not support that command."},
        {"unknownCommand", "This Kadro helper does not support that command."},
        {"currentSessionOnly", "The Kadro panel imports only into the current Pro Tools session."},
        {"currentSessionOnly", "The Kadro panel imports only into the current Pro Tools session."},
        {"staleJob", "That Kadro job is no longer running."},
    };
    // Ids start at 1 and the table at 0: request 5, the Stop, is compared with expected[4],
    // staleJob.
    for (std::uint64_t id = 1; id <= 5; ++id)
        EXPECT_EQ(refusal(*client, id), expected[id - 1]) << "request " << id;
    EXPECT_TRUE(sink->events("session_processed").empty());
    // A Stop that reaches a job already ended is logged, but not as an error.
    for (const auto& line : log.lines())
        if (line.find("staleJob") != std::string::npos) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    EXPECT_EQ(log.messages("[Panel] Request 5 ").size(), 1u);

    // A malformed analytics report is dropped quietly.
    client->request(PanelOpcode{0x1a}, 6, Bytes{1, 2, 3});
    EXPECT_TRUE(client->answer(6).result.has_value());
}

// The one choice of a job's pipeline, the daemon's: the builder of the job's kind without the split step.
TEST_F(CommandRouter, PipelinesFollowTheJobsKind) {
    using namespace std::chrono_literals;
    // Two pipelines count as equal when their rows, their number of steps and their health wait
    // agree; the steps themselves are not compared.
    struct Shape {
        std::vector<ImportRow> rows;
        std::size_t steps = 0;
        Duration healthWait{};
        bool operator==(const Shape&) const = default;
    };
    const auto shape = [](const ImportPipeline& p) { return Shape{p.rows, p.steps.size(), p.healthWaitLimit}; };
    for (const auto kind : {ImportJob::Kind::singleAAF, ImportJob::Kind::multiAAF, ImportJob::Kind::zedizove}) {
        SCOPED_TRACE(std::string(enumText(kind)));
        ImportJob j = job();
        j.kind = kind;
        const auto [made, expected] = onMain([&] {
            const auto& renamer = container->renamer;
            const auto chosen = kind == ImportJob::Kind::singleAAF ? ImportPipelines::singleAAF(renamer, false, {}, 5s)
                                : kind == ImportJob::Kind::multiAAF ? ImportPipelines::multiAAF(renamer, false, {}, 5s)
                                                                    : ImportPipelines::zedizove(j.importSettings, {}, 15s);
            return std::pair{shape(router->pipelineFor(j)), shape(chosen)};
        });
        EXPECT_EQ(made, expected);
        // The comparison above would also hold if a builder ignored the limit passed to it, so the
        // limit is checked against fixed numbers too: 15 s for zedizove, 5 s for the two AAF
        // kinds.
        EXPECT_EQ(made.healthWait, kind == ImportJob::Kind::zedizove ? Duration(15s) : Duration(5s));
    }
}

TEST_F(CommandRouter, WithoutPermissionAJobIsRefusedBeforeItsPayloadIsRead) {
    model->setTrusted(false);
    auto client = connect();
    // The two bytes are no encoded job. If the payload were decoded ahead of the permission check,
    // the answer would be a decoding failure instead of axNotTrusted.
    client->request(PanelOpcode{0x03}, 1, Bytes{0xde, 0xad});
    EXPECT_EQ(
        refusal(*client, 1),
        Refusal("axNotTrusted",
                "Allow Kadro Extension in System Settings \u2192 Privacy & Security \u2192 Accessibility."));

    // The Boolean payload says whether a prompt is wanted. With false the count stays 0, with true
    // it rises to 1, and the answer is still untrusted because prompting grants nothing by itself.
    client->command(KadroCommand::trust, 2, false);
    EXPECT_FALSE(client->answer(2).value<PanelTrust>().trusted);
    EXPECT_EQ(model->prompts(), 0u) << "no prompt unless asked";
    client->command(KadroCommand::trust, 3, true);
    EXPECT_FALSE(client->answer(3).value<PanelTrust>().trusted);
    EXPECT_EQ(model->prompts(), 1u);
    model->setTrusted(true);
    client->command(KadroCommand::trust, 4, false);
    EXPECT_TRUE(client->answer(4).value<PanelTrust>().trusted);
}

TEST_F(CommandRouter, WhileDrainingEvenTrustIsRefusedButTheRunningJobEnds) {
    auto client = connect();
    OneShot<bool> gate;
    startGatedJob(*client, 1, gate);
    // The shutdown is spawned and not waited for: it ends when the router is idle, and the job
    // that keeps it busy is held by a gate this test opens further down. Waiting here would block
    // for good.
    onMain([this] {
        asio::co_spawn(io, router->shutdownWhenIdle(), asio::detached);
        return true;
    });
    // Without this wait the trust request could arrive before draining has begun and be answered
    // as usual.
    ASSERT_TRUE(eventually([this] { return router->isDraining(); }));
    client->command(KadroCommand::trust, 2, false);
    EXPECT_EQ(refusal(*client, 2), Refusal("draining", "The helper is closing. Reopen the panel."));
    // Draining turns new requests away but leaves the running job its connection and its answer,
    // so request 1 still ends with a full outcome.
    gate.resume(true);
    const auto outcome = client->answer(1).value<ImportOutcome>();
    EXPECT_EQ(stepOf(outcome.progress, "preparingTracks").state, JobProgress::StepState::completed);
}

TEST_F(CommandRouter, AJobExcludesJobsSessionChangesAndUserInterfaceActions) {
    auto client = connect();
    OneShot<bool> gate;
    const ImportJob running = startGatedJob(*client, 1, gate);
    EXPECT_TRUE(onMain([this] { return router->isBusy(); }));
    client->command(KadroCommand::runJob, 2, job());
    client->command(KadroCommand::uiAction, 3, focusAction());
    client->command(KadroCommand::openSession, 4, PanelPath{sessionPath});
    client->command(KadroCommand::templateTracks, 5, PanelEmpty{});
    // The code is the same for all four requests, while the text depends on what was asked for: a
    // job, a user-interface action or the session. Asking for the template tracks is refused with
    // the text of a session change.
    EXPECT_EQ(refusal(*client, 2), Refusal("busy", "Another Kadro job is running."));
    EXPECT_EQ(refusal(*client, 3),
              Refusal("busy", "Wait until the Kadro job finishes before changing the Pro Tools session."));
    for (std::uint64_t id : {4, 5})
        EXPECT_EQ(refusal(*client, id),
                  Refusal("busy", "Wait until the Kadro operation finishes before changing the session."));
    gate.resume(true);
    client->answer(1).value<ImportOutcome>();
    // The flag is polled, since the client may have its answer slightly before the router has
    // cleared it.
    EXPECT_TRUE(eventually([this] { return !router->isBusy(); }));
    EXPECT_EQ(sink->events("session_processed").size(), 1u) << "none for the refused job";
}

// A second panel, on its own connection, learns that another panel's job runs on which session, and
// that it has ended; the job itself is not touched by the question.
TEST_F(CommandRouter, ASecondPanelLearnsOfTheFirstPanelsJobUntilItEnds) {
    auto first = connect();
    auto second = connect();
    second->command(KadroCommand::jobStatus, 1, PanelEmpty{});
    EXPECT_EQ(second->answer(1).value<PanelJobStatus>(), PanelJobStatus{});

    OneShot<bool> gate;
    startGatedJob(*first, 1, gate);
    second->command(KadroCommand::jobStatus, 2, PanelEmpty{});
    // The second panel gets the session's name though it never sent that job, so the status has to
    // come from the router and not from the connection.
    EXPECT_EQ(second->answer(2).value<PanelJobStatus>(), (PanelJobStatus{true, "Reel 1", false, {}}));
    second->command(KadroCommand::runJob, 3, job());
    EXPECT_EQ(refusal(*second, 3), Refusal("busy", "Another Kadro job is running."));

    gate.resume(true);
    first->answer(1).value<ImportOutcome>();
    // There is no polling here: once the first panel has its outcome, the next status question
    // must already find no job.
    second->command(KadroCommand::jobStatus, 4, PanelEmpty{});
    EXPECT_EQ(second->answer(4).value<PanelJobStatus>(), PanelJobStatus{});
}

// Both ways of stopping a job end its running step and start no other, note on the row it stopped in
// (its first step ran) that it stopped part-way, and leave the router ready.
TEST_F(CommandRouter, StopRequestAndClientCancelEndTheRunningStep) {
    for (const bool byClientCancel : {false, true}) {
        SCOPED_TRACE(byClientCancel ? "client cancel" : "stop command");
        // startGatedJob waits for `ran` to hold something. In the second round First from the
        // previous one would still be there, and the helper would return before the new job had
        // started.
        ran->clear();
        auto client = connect();
        OneShot<bool> gate;
        const ImportJob running = startGatedJob(*client, 1, gate);
        if (byClientCancel) {
            // A cancel ends request 1 itself with an error, so no outcome will arrive for it. A
            // stop is a request of its own: 2 is answered while the gate is still shut, and 1
            // stays open until the job has wound up.
            client->cancel(1);
            EXPECT_EQ(refusal(*client, 1).first, "cancelled");
        } else {
            client->command(KadroCommand::stopJob, 2, running.id);
            EXPECT_TRUE(client->answer(2).result.has_value());
        }
        // Opening the gate after the stop shows that a step which is now free to finish does not
        // lead on to Second.
        gate.resume(true);
        JobProgress last;
        if (byClientCancel) {
            // The client already has its answer, so the router's flag is the sign that the job is
            // over. Reading the progress sooner could catch the row before it is marked.
            ASSERT_TRUE(eventually([this] { return !router->isBusy(); }));
            last = onMain([this] { return *container->runner->progress(); });
        } else {
            last = client->answer(1).value<ImportOutcome>().progress;
        }
        EXPECT_EQ(stepsRun(), std::vector<std::string>{"First"});
        const auto& row = stepOf(last, "preparingTracks");
        EXPECT_EQ(row.state, JobProgress::StepState::skipped);
        EXPECT_EQ(row.message, std::optional<std::string>("Stopped by the user part-way"));
    }
    const auto reports = sink->events("session_processed");
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& report : reports)
        EXPECT_EQ(report["outcome"], "cancelled");

    // The router takes the next job and runs it through.
    ran->clear();
    scriptJobs({ImportRow::importing, {"Only"}, {}, {}});
    auto client = connect();
    client->command(KadroCommand::runJob, 7, job());
    const auto outcome = client->answer(7).value<ImportOutcome>();
    EXPECT_EQ(stepOf(outcome.progress, "importing").state, JobProgress::StepState::completed);
    EXPECT_EQ(sink->events("session_processed").back()["outcome"], "completed");
}

TEST_F(CommandRouter, ProgressIsBareAndEndsWithTheOutcomeNeverWithAnEarlierJob) {
    scriptJobs({ImportRow::preparingTracks, {"A1", "A2"}, {}, {{"A2", "the disk is full"}}});
    auto client = connect();
    client->command(KadroCommand::runJob, 1, job());
    const auto first = client->answer(1);
    const auto firstOutcome = first.value<ImportOutcome>();
    // An empty list would let the loop pass without checking anything and make back() undefined.
    ASSERT_FALSE(first.progress.empty());
    for (const auto& report : first.progress) {
        // The counters stay at 0 of 1 throughout; the real state travels in `detail`, an encoded
        // JobProgress.
        EXPECT_EQ(report.completed, 0u);
        EXPECT_EQ(report.total, 1u);
    }
    EXPECT_EQ(quillon::PanelCodec::decode<JobProgress>(first.progress.back().detail), firstOutcome.progress);
    EXPECT_TRUE(firstOutcome.progress.hasErrors()) << "a failed step answers an outcome, not an error";

    // The next job's rows differ: none of its reports may be the first job's last snapshot.
    scriptJobs({ImportRow::importing, {"B1"}, {}, {}});
    client->command(KadroCommand::runJob, 2, job());
    const auto second = client->answer(2);
    ASSERT_FALSE(second.progress.empty());
    for (const auto& report : second.progress) {
        const auto snapshot = quillon::PanelCodec::decode<JobProgress>(report.detail);
        // The second script has one row. A snapshot left from the first job would show
        // "preparingTracks" in it, and even the very first report is held to this.
        ASSERT_EQ(snapshot.steps.size(), 1u);
        EXPECT_EQ(snapshot.steps[0].id, "importing");
    }
    const auto reports = sink->events("session_processed");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["outcome"], "failed");
    EXPECT_EQ(reports[1]["outcome"], "completed");
}

// A classifier whose runs each wait for the test; a cancelled run ends with the cancellation.
class GatedClassifier final : public ProjectClassifying {
public:
    // Each run stores its gate, then reports progress once, then waits. As the gate comes first,
    // started() == 2 guarantees that gates 0 and 1 exist and can be opened.
    asio::awaitable<ClassificationResult> classify(Project, ImportSettings, Progress progress) override {
        OneShot<bool> gate;
        {
            // The lock is confined to this block. Held across the co_await it would stay taken
            // while the run is suspended, and started() and open() would block the test.
            std::lock_guard lock(mutex);
            gates.push_back(gate);
        }
        progress(ClassificationProgress::pairingTracks());
        auto opened = gate.future().wait();
        co_await std::move(opened);
        co_return ClassificationResult{};
    }
    std::size_t started() {
        std::lock_guard lock(mutex);
        return gates.size();
    }
    void open(std::size_t run) {
        std::lock_guard lock(mutex);
        gates.at(run).resume(true);
    }

private:
    std::mutex mutex;
    std::vector<OneShot<bool>> gates;
};

TEST_F(CommandRouter, ARepeatedClassificationIdIsCancelledInItsLaterRequest) {
    auto classifier = std::make_shared<GatedClassifier>();
    onMain([&] {
        container->classifier = classifier;
        return true;
    });
    auto client = connect();
    const Uuid id = Uuid::random();
    const PanelClassification request{Project{}, ImportSettings{}, id};
    client->command(KadroCommand::classify, 1, request);
    // Waiting for each start in turn fixes the order: gate 0 belongs to request 1, gate 1 to
    // request 2.
    ASSERT_TRUE(eventually([&] { return classifier->started() == 1; }));
    client->command(KadroCommand::classify, 2, request);
    ASSERT_TRUE(eventually([&] { return classifier->started() == 2; }));

    // The first request ends; the id still names the later one.
    classifier->open(0);
    const auto first = client->answer(1);
    EXPECT_TRUE(first.result.has_value());
    EXPECT_FALSE(first.progress.empty());
    // If the end of the first request removed the id without checking whose it was, this cancel
    // would find nothing and request 2 would stay at its gate.
    client->command(KadroCommand::cancelClassification, 3, id);
    EXPECT_TRUE(client->answer(3).result.has_value());
    // Gate 1 is never opened, so request 2 can end only through the cancellation.
    EXPECT_EQ(refusal(*client, 2).first, "cancelled");

    // An id that names nothing is answered all the same.
    client->command(KadroCommand::cancelClassification, 4, Uuid::random());
    EXPECT_TRUE(client->answer(4).result.has_value());
    EXPECT_FALSE(onMain([this] { return router->isBusy(); })) << "a classification is not busy work";
}

// Paths that are no readable file are refused with a sentence that names them, without blocking on a
// FIFO; the parser's own words never reach the panel.
TEST_F(CommandRouter, PathsThatAreNoReadableFileAreRefusedWithThePath) {
    // Opening a FIFO for reading blocks until a writer appears, so the kind of file has to be
    // settled before it is opened. Both this name and the folder's end in .aaf, so the extension
    // cannot be what decides.
    const auto fifo = folder / "reel.aaf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder / "Reel 2.aaf");
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {fifo.string(), "\"" + fifo.string() + "\" is not a regular file."},
        {(folder / "missing.aaf").string(), "The file \"" + (folder / "missing.aaf").string() + "\" does not exist."},
        {(folder / "Reel 2.aaf").string(), "\"" + (folder / "Reel 2.aaf").string() + "\" is a folder, not an AAF file."},
        {"", "No AAF file was given."},
    };
    LogCapture log;
    auto client = connect();
    std::uint64_t id = 0;
    for (const auto& c : cases) {
        // Each path goes through both commands, so case n, counted from 0, uses requests 2n+1 and
        // 2n+2; the empty path gets 7 and 8.
        for (const auto command : {KadroCommand::readSession, KadroCommand::checkFile}) {
            client->command(command, ++id, PanelPath{c.path});
            EXPECT_EQ(refusal(*client, id), Refusal("operationFailed", c.message)) << c.path;
        }
    }
    // For the same FIFO this command answers an empty optional instead of a refusal, so request 9
    // adds nothing to the log count below.
    client->command(KadroCommand::playableCopy, ++id, PanelPath{fifo.string()});
    EXPECT_EQ(client->answer(id).value<std::optional<std::string>>(), std::nullopt);

    // Each refused request is logged once, with what the panel was told.
    const auto lines = log.messages("[Panel] Request ");
    ASSERT_EQ(lines.size(), 8u) << ::testing::PrintToString(lines);
    // Index 7 is request 8: the empty path sent with checkFile, which therefore has the opcode
    // 0x09.
    EXPECT_EQ(lines[7], "[Panel] Request 8 (command 0x09) failed: operationFailed: No AAF file was given.");
}

// A truncated AAF: the check gives its verdict with the reason; reading it says what is wrong in words.
TEST_F(CommandRouter, ATruncatedAAFIsACheckVerdictAndAReadableRefusal) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto whole = ScratchFolder::contents(corpus / "aaf/libaaf/aaf/PR_WAV_Internal.aaf");
    const auto cut = folder / "cut.aaf";
    ScratchFolder::write(cut, whole.substr(0, whole.size() / 2));
    auto client = connect();
    client->command(KadroCommand::checkFile, 1, PanelPath{cut.string()});
    // For a check, a broken file is a valid finding, so it comes back as a result with the status
    // fail. The same path sent to readSession ends in an error.
    const auto check = client->answer(1).value<morvane::AAFCheckResult>();
    EXPECT_EQ(check.overall.status, morvane::OverallStatus::fail);
    EXPECT_EQ(check.overall.summaryText, "Not a valid/complete AAF file");
    client->command(KadroCommand::readSession, 2, PanelPath{cut.string()});
    const auto [code, message] = refusal(*client, 2);
    EXPECT_EQ(code, "operationFailed");
    EXPECT_TRUE(message.starts_with("The file is not a valid or complete AAF. ")) << message;
    EXPECT_EQ(message.find("AafParseError"), std::string::npos) << message;
}

} // namespace
} // namespace kadro::testing
