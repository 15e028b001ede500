// The composition root's import wiring, session start time code and clock over the Pro Tools stand-in, and
// the Accessibility gate over the real daemon (started by the client's launcher) with the stand-in's trust.
#include "Kadro2PanelUI/Views/Root/PanelAccessibilityGateView.h"
#include "Kadro2PanelUI/tests/AppContainerFixture.h"
#include "Kadro2PanelUI/tests/DesktopReceiver.h"
#include "Kadro2PanelUI/tests/LaidOutDaemon.h"

#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"


#include "KadroShared/Models/Panel/PanelSplitRequest.h"

#include "Proto/ptsl.pb.h"

#include <algorithm>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace kadro::testing;
using namespace std::chrono_literals;

class AppContainerStandInTest : public AppContainerFixture {
protected:
    void openSession() {
        standIn.host().withSessions([](standin::SessionStore& store) {
            standin::StandInSession session;
            session.name = "Reel 1";
            session.path = "/Sessions/Reel 1/Reel 1.ptx";
            store.open(std::move(session));
        });
    }
    // The session-text exports Pro Tools has answered.
    long reports() {
        const auto calls = servedCalls();
        return std::count_if(calls.begin(), calls.end(), [](const standin::ServedCall& call) {
            return call.command == ptsl::CId_ExportSessionInfoAsText;
        });
    }
};

TEST_F(AppContainerStandInTest, SessionStartTimecode) {
    struct Case {
        const char* name;
        bool running;
        bool session;
        std::optional<std::string> scriptedReport; // the session-info text Pro Tools answers
        std::optional<std::string> timecode;
        bool asksProTools;
    };
    const std::string emptyField = "SESSION NAME:\tReel 1\nSAMPLE RATE:\t48000.000000\nBIT DEPTH:\t24-bit\n"
                                   "SESSION START TIMECODE:\t\nTIMECODE FORMAT:\t25 Frame\n";
    const std::vector<Case> cases = {
        {"not running", false, true, std::nullopt, std::nullopt, false},
        {"no session", true, false, std::nullopt, std::nullopt, true},
        {"an empty field", true, true, emptyField, std::nullopt, true},
        {"a session from 01:00:00:00", true, true, std::nullopt, "01:00:00:00", true},
    };
    serve([](const ReceivedRequest&, auto) -> asio::awaitable<quillon::Bytes> { co_return replyOf(true); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn.host().withSessions([](standin::SessionStore& store) {
            if (store.current()) store.close(false);
        });
        if (c.session) openSession();
        if (c.session && !c.scriptedReport)
            standIn.host().withSessions([](standin::SessionStore& store) {
                auto& session = store.require();
                session.start = std::int64_t(3600) * session.sampleRate; // one hour after time code zero
            });
        if (c.scriptedReport) {
            standin::ScriptedReply reply;
            reply.body = nlohmann::json{{"session_info", *c.scriptedReport}}.dump();
            standIn.host().script(ptsl::CId_ExportSessionInfoAsText, reply);
        }
        if (c.running && model->frontmostApplication() == std::nullopt) model->launchProTools();
        auto& built = build();
        built.sessionMonitor->stopWatching(); // the monitor exports no session text
        const auto before = reports();
        EXPECT_EQ(runOnMain(built.sessionStartTimecode()), c.timecode);
        EXPECT_EQ(reports() - before, c.asksProTools ? 1 : 0);
        EXPECT_TRUE(daemon->router->received().empty());
        release();
    }
}

// The clock the analysis meets an AAF with: the session's timecode rate and its start; none without a
// session.
TEST_F(AppContainerStandInTest, SessionClockIsTheRateAndTheStart) {
    serve([](const ReceivedRequest&, auto) -> asio::awaitable<quillon::Bytes> { co_return replyOf(true); });
    model->launchProTools();
    auto& built = build();
    built.sessionMonitor->stopWatching();
    EXPECT_EQ(runOnMain(built.sessionClock()), std::nullopt) << "no session open";
    openSession();
    standIn.host().withSessions([](standin::SessionStore& store) {
        auto& session = store.require();
        session.timecodeRate = {24, true, false};
        session.start = 172'972'800; // 01:00:00:00 of 23.976
    });
    EXPECT_EQ(runOnMain(built.sessionClock()),
              (OpenSessionClock{FrameRate::orDefault(24000.0 / 1001, false), "01:00:00:00"}));
    release();
}

TEST_F(AppContainerStandInTest, SplitPreparerSendsTheOutputUnchangedAndTwoAreIndependent) {
    serve([](const ReceivedRequest&, auto) -> asio::awaitable<quillon::Bytes> {
        co_return replyOf(ProToolsSessionIdentity{"Reel 1", "/Sessions/Reel 1/Reel 1.ptx"});
    });
    auto& built = build();
    auto first = built.splitPreparer();
    auto second = built.splitPreparer();
    EXPECT_TRUE(daemon->router->received().empty()) << "making a preparer sends nothing";
    EXPECT_EQ(&first.session, &second.session);
    SplitOutput output;
    output.filename = " Mix.ptx";
    output.target = SplitOutput::Target::newSession;
    output.folder = "/Out";
    output.categories = {ClipCategory::speech, ClipCategory::music};
    output.importsTemplateTracks = true;
    EXPECT_EQ(runOnMain(first.prepare(output, 44100)).name, "Reel 1");
    const auto sent = daemon->router->received(0x14);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value<PanelSplitRequest>(), (PanelSplitRequest{output, 44100}));
    EXPECT_FALSE(built.proToolsSession->channels().kitIsConnected())
        << "nothing closed or created in the panel";
}

// The gate over the real daemon, which reads the stand-in's trust through its user-interface socket.
class AccessibilityGateTest : public AppContainerFixture {
protected:
    void SetUp() override {
        AppContainerFixture::SetUp();
        client = KadroPanelClient::make(laidOutDaemonConfiguration(folder.path()));
        model->launchProTools();
    }
    ScopedEnvironment idle{"KADRO_IDLE_TIMEOUT_S", "2"};
};

TEST_F(AccessibilityGateTest, OnePromptPerGateAndTheButtonOnlyOpensTheAddress) {
    model->setTrusted(false);
    auto& built = build();
    runOnMain(client->refreshTrust(false));
    ASSERT_EQ(client->trusted(), false) << client->error().value_or("");
    // The daemon may prompt once by itself as it starts; only the gate's prompts count below.
    const auto base = model->prompts();

    DesktopReceiver desktop({"x-apple.systempreferences"});
    auto gate = std::make_unique<PanelAccessibilityGateView>(built.permissions);
    gate->resize(600, 560);
    for (int shown = 0; shown < 3; ++shown) {
        gate->show();
        gate->repaint();
        gate->hide();
    }
    ASSERT_TRUE(runUntil([&] { return model->prompts() == base + 1; }, 30));
    gate->show();
    for (int click = 0; click < 2; ++click) gate->settingsButton()->click();
    EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl(PanelAccessibilityGateModel::settingsAddress),
                                           QUrl(PanelAccessibilityGateModel::settingsAddress)}));
    runOnMain(client->refreshTrust(false));
    EXPECT_EQ(model->prompts(), base + 1) << "clicks and redraws prompt no more";

    // A new gate (trust revoked and shown again) prompts once more.
    auto again = std::make_unique<PanelAccessibilityGateView>(built.permissions);
    again->show();
    EXPECT_TRUE(runUntil([&] { return model->prompts() == base + 2; }, 30));
}

TEST_F(AccessibilityGateTest, TrustedFirstSendsNoPrompt) {
    model->setTrusted(true);
    build();
    const auto prompting = [&] {
        const auto requests = model->requests();
        return std::count(requests.begin(), requests.end(), "isProcessTrusted prompt");
    };
    runOnMain(client->refreshTrust(false));
    ASSERT_EQ(client->trusted(), true) << client->error().value_or("");
    // The daemon may prompt once by itself as it starts. The root view shows no gate then, and
    // nothing else of the panel asks for the prompt.
    const auto base = prompting();
    runOnMain(client->refreshTrust(false));
    runOnMain(client->refreshTrust(false));
    EXPECT_EQ(prompting(), base);
}

} // namespace
} // namespace kadro
