// The daemon program as a child over the in-process stand-in (saved session open, trusted): the
// handshake, trust, the current session, a real AAF checked and read with its audio extracted, and a
// graceful shutdown.
#include "Kadro2PanelDaemon/tests/support/DaemonProgram.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/UI/UIModel.h"
#include "StandIns/ProTools/UI/UISocketServer.h"
#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Core/AAF/AAFCheckResult.h"
#include "KadroShared/Core/AAF/AAFSessionPayload.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Testing/Corpus.h"

#include <gtest/gtest.h>

namespace kadro::testing {
namespace {

TEST(DaemonEndToEnd, ReadsAndChecksARealAAFThenDrains) {
    KADRO_REQUIRE_CORPUS(corpus);
    DaemonProgram daemon;
    const fs::path aaf = daemon.folder / "PR_WAV_Internal.aaf";
    fs::copy_file(corpus / "aaf/libaaf/aaf/PR_WAV_Internal.aaf", aaf);

    standin::ProToolsStandIn standIn;
    standIn.start();
    standIn.host().withSessions([](standin::SessionStore& store) {
        standin::StandInSession session;
        session.name = "Reel 1";
        session.path = "/Sessions/Reel 1/Reel 1.ptx";
        store.open(std::move(session));
    });
    auto workspace = std::make_shared<standin::StandInWorkspace>();
    auto model = std::make_shared<standin::UIModel>(workspace, standIn.host(), [] { return Duration{}; });
    model->launchProTools();
    standin::UISocketServer ui(model, true);
    daemon.makePrivateFolder(daemon.folder / "ui");
    ui.start(daemon.folder / "ui");
    norvi::analytics::testing::FakeAnalyticsService analytics;
    daemon.environment["KADRO_UI_SOCKET_DIR"] = (daemon.folder / "ui").string();
    daemon.environment["KADRO_PTSL_PORT"] = std::to_string(standIn.port());
    daemon.environment["POSTHOG_API_KEY"] = "phc_test";
    daemon.environment["POSTHOG_HOST"] = analytics.host();

    auto client = daemon.start();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->handshake().daemonBuild, "1.0.0");
    client->command(KadroCommand::trust, 1, false);
    EXPECT_TRUE(client->answer(1).value<PanelTrust>().trusted);
    client->command(KadroCommand::currentSession, 2, PanelEmpty{});
    EXPECT_EQ(client->answer(2).value<std::optional<ProToolsSessionIdentity>>(),
              (ProToolsSessionIdentity{"Reel 1", "/Sessions/Reel 1/Reel 1.ptx"}));

    client->command(KadroCommand::checkFile, 3, PanelPath{aaf.string()});
    const auto check = client->answer(3).value<AAFCheckResult>();
    EXPECT_NE(check.overall.status, OverallStatus::fail) << check.overall.label;

    // As the expected dump says: composition "PR_WAV_Internal" at 48 kHz, its audio extracted.
    client->command(KadroCommand::readSession, 4, PanelPath{aaf.string(), true});
    const auto payload = client->answer(4).value<AAFSessionPayload>();
    EXPECT_EQ(payload.info.name, std::optional<std::string>("PR_WAV_Internal"));
    EXPECT_EQ(payload.info.sampleRate, 48000);
    ASSERT_FALSE(payload.tracks.empty());

    EXPECT_EQ(daemon.shutDown(*client), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(daemon.socket())));
    for (const auto& event : analytics.events())
        EXPECT_NE(event["event"], "session_processed") << "no job ran";
}

} // namespace
} // namespace kadro::testing
