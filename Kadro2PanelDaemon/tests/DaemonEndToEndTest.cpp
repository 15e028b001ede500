// The daemon program as a child over the in-process stand-in (saved session open, trusted): the
// handshake, trust, the current session, a real AAF checked, read with its audio extracted and imported
// by a single-AAF job, and a graceful shutdown.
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
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Testing/Corpus.h"

#include <gtest/gtest.h>

namespace kadro::testing {
namespace {

std::optional<JobProgress::StepState> stateOf(const ImportOutcome& outcome, const std::string& row) {
    for (const auto& step : outcome.progress.steps)
        if (step.id == row) return step.state;
    return std::nullopt;
}

TEST(DaemonEndToEnd, ChecksReadsAndImportsARealAAFThenDrains) {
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
    norvi::analytics::testing::FakeAnalyticsService analytics;
    standin::UISocketServer ui(model, true);
    ui.start(daemon.useStandIn(standIn.port(), analytics.host()));

    auto client = daemon.start(60s);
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

    // A single-AAF job of the AAF's tracks into the open session.
    ImportJob job;
    job.id = Uuid::random();
    job.kind = ImportJob::Kind::singleAAF;
    job.aafPaths = {aaf.string()};
    job.targetSession = ProToolsSessionIdentity{"Reel 1", "/Sessions/Reel 1/Reel 1.ptx"};
    for (const auto& t : payload.tracks) {
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = track.proToolsName = t.name;
        track.category = ClipCategory::speech;
        track.sourceTrackIndex = t.index;
        job.original.tracks.push_back(track);
    }
    job.original.sampleRate = 48000;
    job.original.frameRate = 29.97;
    job.edited = job.original;
    client->command(KadroCommand::runJob, 5, job);
    const auto answer = client->answer(5);
    const auto outcome = answer.value<ImportOutcome>();
    EXPECT_FALSE(answer.progress.empty());
    // The rows of the steps that stop the import on failure.
    for (const auto& step : outcome.progress.steps) {
        if (step.id == "preparingTracks" || step.id == "importing") {
            EXPECT_NE(step.state, JobProgress::StepState::failed)
                << step.id << ": " << step.message.value_or("");
        }
    }
    std::size_t imports = 0;
    for (const auto& request : standIn.host().requests())
        imports += request.command == ptsl::CId_Import;
    EXPECT_EQ(imports, 1u);
    EXPECT_EQ(stateOf(outcome, "importing"), JobProgress::StepState::completed);
    const auto events = analytics.waitForEvents(1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "session_processed");

    EXPECT_EQ(daemon.shutDown(*client), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(daemon.socket())));
}

} // namespace
} // namespace kadro::testing
