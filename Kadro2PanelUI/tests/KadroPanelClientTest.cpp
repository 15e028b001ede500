// The panel's daemon client against a scripted daemon on a real socket: trust refreshes, the published
// error text, the panel-opened report and the import run's progress.
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/DaemonClient/DaemonPermissions.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/SessionAnalysisFakes.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Classification/ClassificationProgress.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Models/Panel/PanelUIAction.h"

#include <algorithm>
#include <asio/experimental/awaitable_operators.hpp>
#include <atomic>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;
using asio::experimental::awaitable_operators::operator&&;

constexpr std::uint8_t panelClientTrustOpcode = 0x11;

// The trust query's answer; every other command is refused.
asio::awaitable<quillon::Bytes> panelClientTrustAnswer(std::uint8_t opcode, bool trusted) {
    if (opcode != panelClientTrustOpcode) throw quillon::QuillonDaemonError::refused("operationFailed", "not scripted");
    co_return replyOf(PanelTrust{trusted});
}

// A trust reader that notes each prompt it is asked with and answers trusted.
asio::awaitable<bool> panelClientNotedTrust(std::vector<bool>& asked, bool prompt) {
    asked.push_back(prompt);
    co_return true;
}

// Refuses the analytics report, noting it in `refused` (which outlives the daemon's requests); answers the
// rest.
asio::awaitable<quillon::Bytes> panelClientRefusedReport(std::atomic<bool>& refused, std::uint8_t opcode) {
    if (opcode == 0x1a) {
        refused = true;
        throw quillon::QuillonDaemonError::refused("operationFailed", "no analytics here");
    }
    co_return replyOf(std::optional<std::string>());
}

// Reports a foreign progress, then `running`, and answers `outcome`.
asio::awaitable<quillon::Bytes> panelClientImportAnswer(quillon::PanelDaemonRouter::Progress progress,
                                                        JobProgress running, ImportOutcome outcome) {
    auto foreign = progress({0, 1, quillon::PanelCodec::encode(ClassificationProgress::reorganizing())});
    co_await std::move(foreign);
    auto step = progress({0, 1, quillon::PanelCodec::encode(running)});
    co_await std::move(step);
    co_return replyOf(outcome);
}

// `seen` outlives the run.
asio::awaitable<void> panelClientNotedJobProgress(std::vector<JobProgress>& seen, JobProgress p) {
    seen.push_back(std::move(p));
    co_return;
}

// Answers 0x0d at once; every other request waits on a continuation of its own, kept in `held`.
asio::awaitable<quillon::Bytes>
panelClientHeldAnswer(std::shared_ptr<std::vector<std::shared_ptr<OneShot<quillon::Bytes>>>> held,
                      std::uint8_t opcode) {
    if (opcode == 0x0d) co_return replyOf(std::optional<std::string>());
    auto never = held->emplace_back(std::make_shared<OneShot<quillon::Bytes>>());
    auto waiting = never->wait();
    co_return co_await std::move(waiting);
}

// A panel client and, once `serve` is called, a scripted daemon under the same scratch roots.
class PanelClientTest : public ::testing::Test {
protected:
    void TearDown() override { runOnMain(client->close()); }

    void serve(ScriptedPanelRouter::Script script) {
        daemon.emplace(KadroPanelClient::Configuration().paths, std::move(script));
    }
    // A daemon that answers the trust query with `trusted` and refuses every other command.
    void serveTrust(bool trusted) {
        serve([trusted](const ReceivedRequest& request, auto) {
            return panelClientTrustAnswer(request.opcode.rawValue, trusted);
        });
    }
    std::vector<bool> trustPrompts() const {
        std::vector<bool> prompts;
        for (const auto& r : daemon->router->received(panelClientTrustOpcode))
            prompts.push_back(r.value<bool>());
        return prompts;
    }

    DaemonScratchRoots roots;
    std::optional<ScriptedPanelDaemon> daemon;
    std::shared_ptr<KadroPanelClient> client = KadroPanelClient::make();
};

TEST_F(PanelClientTest, StartsWithoutTrustOrErrorAndDialsNothing) {
    serveTrust(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(client->trusted(), std::nullopt);
    EXPECT_EQ(client->error(), std::nullopt);
    EXPECT_EQ(daemon->connections(), 0u);
}

TEST_F(PanelClientTest, ConcurrentSilentRefreshesShareOneQuery) {
    serveTrust(true);
    runOnMain(client->refreshTrust(false) && client->refreshTrust(false));
    EXPECT_EQ(trustPrompts(), std::vector<bool>{false});
    EXPECT_EQ(client->trusted(), true);
}

TEST_F(PanelClientTest, PromptDuringSilentRefreshAsksAgainOnlyWhenUntrusted) {
    for (bool trusted : {false, true}) {
        SCOPED_TRACE(trusted);
        // A fresh client and daemon per case: a client still linked to the old daemon would lose its
        // first request with that link.
        runOnMain(client->close());
        client = KadroPanelClient::make();
        daemon.reset();
        serveTrust(trusted);
        runOnMain(client->refreshTrust(false) && client->refreshTrust(true));
        EXPECT_EQ(trustPrompts(), (trusted ? std::vector<bool>{false} : std::vector<bool>{false, true}));
        EXPECT_EQ(client->trusted(), trusted);
    }
}

TEST_F(PanelClientTest, ErrorStaysUntilATrustRefreshSucceeds) {
    serve([](const ReceivedRequest& request, auto) -> asio::awaitable<quillon::Bytes> {
        switch (request.opcode.rawValue) {
        case 0x09:
            throw quillon::QuillonDaemonError::refused("operationFailed", "The file is not an AAF.");
        case 0x0d:
            co_return replyOf(std::optional<std::string>("/copy.wav"));
        default:
            co_return replyOf(PanelTrust{true});
        }
    });
    int changes = 0;
    client->observeChanges([&] { ++changes; });

    EXPECT_THROW(runOnMain(client->request<PanelEmpty>(KadroCommand::checkFile, PanelPath{"/a.aaf", false})),
                 quillon::QuillonWireError);
    ASSERT_TRUE(client->error());
    EXPECT_NE(client->error()->find("The file is not an AAF."), std::string::npos) << *client->error();
    const auto failure = client->error();

    EXPECT_EQ(runOnMain(client->request<std::optional<std::string>>(KadroCommand::playableCopy,
                                                                    PanelPath{"/a.mxf", false})),
              "/copy.wav");
    EXPECT_EQ(client->error(), failure);

    runOnMain(client->refreshTrust(false));
    EXPECT_EQ(client->error(), std::nullopt);
    EXPECT_EQ(client->trusted(), true);
    EXPECT_GE(changes, 2);
}

TEST_F(PanelClientTest, FailedTrustRefreshKeepsTrustAbsentAndSetsError) {
    // No daemon and no helper to start.
    runOnMain(client->refreshTrust(true));
    EXPECT_EQ(client->trusted(), std::nullopt);
    EXPECT_EQ(client->error(), "the panel helper could not be started");
}

TEST_F(PanelClientTest, TrustReaderStandsInForTheDaemon) {
    std::vector<bool> asked;
    client = KadroPanelClient::make([&asked](bool prompt) { return panelClientNotedTrust(asked, prompt); });
    runOnMain(client->refreshTrust(true));
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_EQ(client->trusted(), true);
}

// A trust reader that answers once `answer` is resumed; `reading` tells that it waits.
asio::awaitable<bool> heldTrust(OneShot<bool> answer, std::shared_ptr<bool> reading) {
    *reading = true;
    auto waiting = answer.wait();
    co_return co_await std::move(waiting);
}

// The client goes while its trust refresh waits for the answer, which comes afterwards: nothing of the
// client is touched (its observers are not called) and the refresh's caller still ends.
TEST_F(PanelClientTest, ATrustRefreshAnsweredAfterItsClientWentTouchesNothing) {
    OneShot<bool> answer;
    const auto reading = std::make_shared<bool>(false);
    auto going = KadroPanelClient::make([answer, reading](bool) { return heldTrust(answer, reading); });
    int changes = 0;
    going->observeChanges([&changes] { ++changes; });
    const TaskHandle refreshing = spawn(MainExecutor::get(), going->refreshTrust(false), "trust refresh");
    ASSERT_TRUE(pumpUntil([&] { return *reading; }));
    going.reset();
    answer.resume(true);
    ASSERT_TRUE(pumpUntil([&] { return refreshing.isFinished(); }));
    EXPECT_EQ(changes, 0);
}

// Closing cancels a trust refresh in flight and waits for it: its caller ends, and an answer coming
// afterwards is not taken.
TEST_F(PanelClientTest, ClosingEndsATrustRefreshInFlightFirst) {
    OneShot<bool> answer;
    const auto reading = std::make_shared<bool>(false);
    client = KadroPanelClient::make([answer, reading](bool) { return heldTrust(answer, reading); });
    const TaskHandle refreshing = spawn(MainExecutor::get(), client->refreshTrust(false), "trust refresh");
    ASSERT_TRUE(pumpUntil([&] { return *reading; }));
    runOnMain(client->close());
    answer.resume(true);
    ASSERT_TRUE(pumpUntil([&] { return refreshing.isFinished(); }));
    EXPECT_EQ(client->trusted(), std::nullopt);
}

TEST_F(PanelClientTest, PanelOpenedReportIsSentAndItsFailureNeverShows) {
    std::atomic<bool> refused{false};
    serve([&refused](const ReceivedRequest& request, auto) {
        return panelClientRefusedReport(refused, request.opcode.rawValue);
    });
    client->report(PanelAnalyticsRequest::panelOpened);
    while (!refused)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // A later answer on the same connection comes after the report's refusal.
    runOnMain(
        client->request<std::optional<std::string>>(KadroCommand::playableCopy, PanelPath{"/a", false}));

    const auto reports = daemon->router->received(0x1a);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(quillon::PanelCodec::decode<Json>(reports[0].payload),
              (Json{{"value", {{"panelOpened", Json::object()}}}}));
    EXPECT_EQ(client->error(), std::nullopt);
}

TEST_F(PanelClientTest, ImportRunPassesOnlyJobProgressToItsHandler) {
    JobProgress running;
    JobProgress::Step step;
    step.id = "import";
    step.title = "Import";
    step.state = JobProgress::StepState::running;
    running.steps.push_back(step);
    ImportOutcome outcome;
    outcome.progress = running;
    serve([&](const ReceivedRequest&, quillon::PanelDaemonRouter::Progress progress) {
        return panelClientImportAnswer(std::move(progress), running, outcome);
    });
    std::vector<JobProgress> seen;
    const auto result = runOnMain(client->run(
        ImportJob{}, [&seen](JobProgress p) { return panelClientNotedJobProgress(seen, std::move(p)); }));
    EXPECT_EQ(result, outcome);
    EXPECT_EQ(seen, std::vector<JobProgress>{running});
    ASSERT_EQ(daemon->router->received(0x03).size(), 1u);
}

TEST_F(PanelClientTest, RequestsTimeOutAfterTheirCommandsTime) {
    using namespace std::chrono_literals;
    // Held by the script: a request may reach the daemon only after its time-out here. Each waits on a
    // continuation of its own (one awaited twice would fail the request at once, as a remote error).
    auto held = std::make_shared<std::vector<std::shared_ptr<OneShot<quillon::Bytes>>>>();
    serve([held](const ReceivedRequest& request, auto) {
        return panelClientHeldAnswer(held, request.opcode.rawValue);
    });
    struct Case {
        Duration timeout;
        std::function<asio::awaitable<PanelEmpty>(KadroPanelClient&)> send;
    };
    const std::vector<Case> cases = {
        {210s,
         [](KadroPanelClient& c) {
             PanelUIAction tab;
             tab.name = "tab";
             return c.request<PanelEmpty>(KadroCommand::uiAction, tab);
         }},
        {7200s,
         [](KadroPanelClient& c) {
             return c.request<PanelEmpty>(KadroCommand::readSession, PanelPath{"/a.aaf"});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeout.count());
        auto clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
        KadroPanelClient::Configuration configuration;
        configuration.clock = clock;
        runOnMain(client->close());
        client = KadroPanelClient::make(configuration);
        // Connected first: the handshake's waits are over before the timed request starts.
        runOnMain(client->request<std::optional<std::string>>(KadroCommand::playableCopy, PanelPath{"/a"}));
        // The request's time-out is the next sleep of its length; its deadline is fixed when asked for.
        const auto timeouts = [&] { return std::ranges::count(clock->sleeps(), c.timeout); };
        const auto before = timeouts();
        const auto sent = daemon->router->received().size();
        struct Outcome {
            bool done = false;
            std::exception_ptr failure;
        };
        auto outcome = std::make_shared<Outcome>(); // the request may outlive a failed check
        auto requesting = [](std::shared_ptr<KadroPanelClient> client, auto send,
                             std::shared_ptr<Outcome> outcome) -> asio::awaitable<void> {
            try {
                auto sending = send(*client);
                co_await std::move(sending);
            } catch (...) {
                outcome->failure = std::current_exception();
            }
            outcome->done = true;
        };
        spawn(MainExecutor::get(), requesting(client, c.send, outcome), "timed request");
        // Waiting for its answer once the daemon has it.
        while (timeouts() == before || daemon->router->received().size() == sent)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        clock->advance(c.timeout - 1s);
        // Every sleep this woke has resumed, and what they posted has run: the request still waits.
        const auto woken = std::chrono::steady_clock::now() + 10s;
        while (clock->dueSleeps() > 0 && std::chrono::steady_clock::now() < woken)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_EQ(clock->dueSleeps(), 0u);
        QCoreApplication::processEvents();
        EXPECT_FALSE(outcome->done);
        clock->advance(1s);
        // The bound, in real time, only keeps a wrong time-out from hanging the test.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!outcome->done && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(outcome->failure);
        try {
            std::rethrow_exception(outcome->failure);
        } catch (const quillon::QuillonWireError& e) {
            EXPECT_EQ(e.kind(), quillon::QuillonWireError::Case::timedOut);
        }
        EXPECT_TRUE(client->error());
    }
}

TEST_F(PanelClientTest, PermissionsPromptAsksTheDaemonWithThePrompt) {
    using namespace std::chrono_literals;
    serveTrust(true);
    auto permissions = DaemonPermissions::make(client);
    const auto trusted = [&] {
        auto answer = std::make_shared<std::optional<bool>>();
        auto asking = [](std::shared_ptr<DaemonPermissions> service,
                         std::shared_ptr<std::optional<bool>> into) -> asio::awaitable<void> {
            *into = co_await service->isTrusted();
        };
        spawn(MainExecutor::get(), asking(permissions, answer), "trust read");
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (!*answer && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return answer->value_or(false);
    };
    EXPECT_FALSE(trusted());
    spawn(MainExecutor::get(), permissions->promptForAccessibilityPermission(), "accessibility prompt");
    while (!client->trusted())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(trusted());
    EXPECT_EQ(trustPrompts(), std::vector<bool>{true});
}

} // namespace
} // namespace kadro
