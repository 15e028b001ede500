// The composition root's remote hooks on a scripted daemon over a real socket: each command's opcode and
// body as Python's plistlib reads it, error frames, good and undecodable progress, a connection closed
// mid-run, and the stops.
#include "Kadro2PanelUI/tests/AppContainerFixture.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroApp/Pipeline/ImportPipelines.h"

#include "KadroShared/Models/Panel/PanelSplitRequest.h"

#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Panel/PanelTemplateReply.h"
#include "KadroShared/Testing/PlistlibReader.h"

#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <atomic>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace kadro::testing;
using namespace std::chrono_literals;

JobProgress remoteSnapshot(const std::string& title) {
    JobProgress progress;
    JobProgress::Step step;
    step.id = "import";
    step.title = title;
    step.state = JobProgress::StepState::running;
    progress.steps.push_back(step);
    return progress;
}

using RemoteProgress = ScriptedPanelRouter::Progress;

// A run awaited for its failure alone.
asio::awaitable<void> remoteRunAwaited(asio::awaitable<ImportOutcome> running) {
    co_await std::move(running);
}

// The daemon's run reports `good`, then, once the panel shows it, a report that does not decode, and ends
// when `release` is resumed; stops answer empty.
asio::awaitable<quillon::Bytes> goodThenUndecodable(JobProgress good, std::shared_ptr<OneShot<bool>> release,
                                                    const std::atomic<bool>* published, std::uint8_t opcode,
                                                    RemoteProgress progress) {
    if (opcode == 0x04) co_return replyOf(PanelEmpty{});
    auto first = progress({0, 1, quillon::PanelCodec::encode(good)});
    co_await std::move(first);
    // Only once the panel shows it: a later report would take its place in the client's inbox.
    asio::steady_timer pause(co_await asio::this_coro::executor);
    while (!*published) {
        pause.expires_after(5ms);
        co_await pause.async_wait(asio::use_awaitable);
    }
    auto garbage = progress({0, 1, quillon::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'i', 's', 't'}});
    co_await std::move(garbage);
    auto waiting = release->wait();
    co_await std::move(waiting);
    ImportOutcome outcome;
    outcome.progress = good;
    co_return replyOf(outcome);
}

// The daemon stops its server in the middle of a run, closing the connection, and never answers. The stop
// is a task of its own (it ends the requests in flight, this one too); its failure is logged.
asio::awaitable<quillon::Bytes> serverStoppedMidRun(std::shared_ptr<std::shared_ptr<quillon::PanelDaemonServer>> server,
                                                    std::shared_ptr<OneShot<quillon::Bytes>> never) {
    spawn(co_await asio::this_coro::executor, (*server)->stop(), "daemon server stop");
    auto waiting = never->wait();
    co_return co_await std::move(waiting);
}

class AppContainerRemoteCallsTest : public AppContainerFixture {
public:
    // The bodies of one opcode as plistlib reads their "value" (or the part of it `within` names).
    std::vector<std::string> bodies(std::uint8_t opcode, const std::string& within = {}) {
        std::vector<std::vector<std::uint8_t>> raw;
        for (const auto& request : daemon->router->received(opcode)) raw.push_back(request.payload);
        return plistlibJsonLines(raw, folder.path(), "['value']" + within);
    }
    // Runs a job through the container's runner (so its remote run) on a pipeline the panel never runs.
    asio::awaitable<ImportOutcome> runJob(ImportJob job) {
        auto pipeline = std::make_shared<ImportPipeline>(ImportPipelines::zedizove({}, {}, 15s));
        auto running = container->jobRunner->run(std::move(job), *pipeline);
        co_return co_await std::move(running);
    }
};

TEST_F(AppContainerRemoteCallsTest, EachHookSendsItsCommandAndBody) {
    serve([](const ReceivedRequest& request, auto) -> asio::awaitable<quillon::Bytes> {
        switch (request.opcode.rawValue) {
        case 0x03:
            co_return replyOf(ImportOutcome{});
        case 0x14:
            co_return replyOf(ProToolsSessionIdentity{"Mix", "/Out/Mix/Mix.ptx"});
        case 0x15:
            co_return replyOf(PanelTemplateReply{"/Sessions/Open.ptx", std::vector<TemplateTrack>{dialogTrack()}});
        default:
            co_return replyOf(PanelEmpty{});
        }
    });
    auto& built = build();
    ImportJob job;
    job.kind = ImportJob::Kind::zedizove;
    runOnMain(runJob(job));
    runOnMain(built.proToolsSessionLoader->open("/Sessions/Reel 1.ptx", [](const std::string&) {}));
    runOnMain(built.proToolsSessionLoader->ensureReady([](const std::string&) {}));
    EXPECT_EQ(runOnMain(built.settingsTemplateActions().loadTemplate("ignored")), "/Sessions/Open.ptx");
    SplitOutput output;
    output.filename = "Mix";
    output.target = SplitOutput::Target::currentSession;
    const auto preparer = built.splitPreparer();
    EXPECT_EQ(runOnMain(preparer.remotePrepare(output, 48000)), (ProToolsSessionIdentity{"Mix", "/Out/Mix/Mix.ptx"}));

    EXPECT_EQ(bodies(0x03, "['id']"), std::vector<std::string>{"\"" + job.id.text() + "\""});
    EXPECT_EQ(bodies(0x03, "['kind']"), std::vector<std::string>{"\"zedizove\""});
    EXPECT_EQ(bodies(0x12), std::vector<std::string>{R"({"extracts":false,"path":"/Sessions/Reel 1.ptx"})"});
    EXPECT_EQ(bodies(0x13), std::vector<std::string>{"{}"});
    EXPECT_EQ(bodies(0x15), std::vector<std::string>{R"({"extracts":false,"path":""})"});
    const auto split = daemon->router->received(0x14);
    ASSERT_EQ(split.size(), 1u);
    EXPECT_EQ(split[0].value<PanelSplitRequest>(), (PanelSplitRequest{output, 48000})) << "the output unchanged";
    EXPECT_NE(bodies(0x14)[0].find("\"sampleRate\":48000"), std::string::npos);
    EXPECT_EQ(built.panelTemplates->selection()->tracks, std::vector<TemplateTrack>{dialogTrack()});
    EXPECT_EQ(client->error(), std::nullopt);
    EXPECT_EQ(built.jobRunner->currentJob(), std::nullopt);
}

TEST_F(AppContainerRemoteCallsTest, AnErrorFrameSetsTheClientsErrorAndIsRethrown) {
    serve([](const ReceivedRequest&, auto) -> asio::awaitable<quillon::Bytes> {
        throw quillon::QuillonDaemonError::refused("busy", "Another Kadro job is running.");
        co_return quillon::Bytes{};
    });
    auto& built = build();
    const std::vector<std::function<asio::awaitable<void>()>> calls = {
        [&] { return built.proToolsSessionLoader->open("/S.ptx", [](const std::string&) {}); },
        [&] { return built.proToolsSessionLoader->ensureReady([](const std::string&) {}); },
        [&] { return remoteRunAwaited(runJob(ImportJob{})); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(runOnMain(calls[i]()), quillon::QuillonWireError);
        ASSERT_TRUE(client->error());
        EXPECT_NE(client->error()->find("Another Kadro job is running."), std::string::npos) << *client->error();
    }
    EXPECT_EQ(built.jobRunner->currentJob(), std::nullopt);
}

TEST_F(AppContainerRemoteCallsTest, AnUndecodableProgressKeepsTheLastSnapshotAndStopsAreSentPerCall) {
    const auto good = remoteSnapshot("Importing");
    auto release = std::make_shared<OneShot<bool>>();
    std::atomic<bool> published{false};
    serve([&good, release, &published](const ReceivedRequest& request, RemoteProgress progress) {
        return goodThenUndecodable(good, release, &published, request.opcode.rawValue, std::move(progress));
    });
    auto& built = build();
    built.jobRunner->remoteStop(); // no job yet: nothing is sent
    ImportJob job;
    auto outcome = std::make_shared<std::optional<ImportOutcome>>();
    spawn(MainExecutor::get(),
          [](AppContainerRemoteCallsTest* test, ImportJob job, auto outcome) -> asio::awaitable<void> {
              auto running = test->runJob(std::move(job));
              *outcome = co_await std::move(running);
          }(this, job, outcome),
          "remote run");
    ASSERT_TRUE(runUntil([&] { return built.jobRunner->progress() == good; }));
    published = true;
    built.jobRunner->remoteStop();
    built.jobRunner->remoteStop();
    ASSERT_TRUE(runUntil([&] { return daemon->router->received(0x04).size() == 2; }));
    EXPECT_EQ(bodies(0x04), std::vector<std::string>(2, "\"" + job.id.text() + "\""));
    release->resume(true);
    ASSERT_TRUE(runUntil([&] { return outcome->has_value(); }));
    EXPECT_EQ(built.jobRunner->progress(), good);
    EXPECT_EQ(built.jobRunner->currentJob(), std::nullopt);
    EXPECT_EQ(client->error(), std::nullopt);
}

TEST_F(AppContainerRemoteCallsTest, AConnectionClosedMidRunThrowsAndFreesTheRunner) {
    // The daemon goes away while the job runs: its server stops, closing the connection.
    auto server = std::make_shared<std::shared_ptr<quillon::PanelDaemonServer>>();
    auto never = std::make_shared<OneShot<quillon::Bytes>>();
    serve([server, never](const ReceivedRequest&, RemoteProgress) { return serverStoppedMidRun(server, never); });
    *server = daemon->server;
    auto& built = build();
    EXPECT_ANY_THROW(runOnMain(runJob(ImportJob{})));
    EXPECT_TRUE(client->error());
    EXPECT_EQ(built.jobRunner->currentJob(), std::nullopt);
    EXPECT_FALSE(built.jobRunner->isBusy());
}

} // namespace
} // namespace kadro
