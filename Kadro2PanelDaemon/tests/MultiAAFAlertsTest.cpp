// A multi-AAF job of two AAFs at another rate than the session's, through the daemon program and the
// stand-in program with its dialogs as windows: each AAF's import raises the frame-rate alert, the
// daemon answers every one, and no alert is open once the job ends.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/MultiAAFRoadJob.h"

#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelTrust.h"

#include <gmock/gmock.h>

#include <csignal>

namespace kadro::testing {
namespace {

std::size_t multiAlertLines(const std::string& log, const std::string& line) {
    std::size_t count = 0;
    // The search goes on one character after the last hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++count;
    return count;
}

TEST(MultiAAFAlerts, EveryAAFsAlertIsAnsweredAndNoneStaysOpen) {
    using morvane::fixtures::FixtureFrameRate;
    using morvane::fixtures::PipelineFixtures;
    DaemonProgram daemon;
    const auto sessions = daemon.folder / "sessions";
    fs::create_directory(sessions);
    const auto log = daemon.folder / "standin.log";
    // Port 0 leaves the choice of a free port to the system, so the real one is read back before
    // the daemon is pointed at it.
    standin::testing::StandInProgramProcess standIn(
        daemon.folder.path(), {"--port", "0", "--new-session", "Reels", "--in", sessions.string(),
                               "--time-code-rate", "24", "--start", "01:00:00:00", "--ui-socket-dir",
                               (daemon.folder / "ui").string(), "--test-mode", "--log", log.string()});
    const auto port = standIn.port();
    ASSERT_TRUE(port.has_value()) << standIn.errors();
    norvi::analytics::testing::FakeAnalyticsService analytics;
    daemon.useStandIn(*port, analytics.host());
    auto client = daemon.start(300s);
    ASSERT_NE(client, nullptr) << daemon.systemLog();
    client->handshake();
    client->command(KadroCommand::trust, 1, false);
    ASSERT_TRUE(client->answer(1).value<PanelTrust>().trusted);

    const ImportSettings settings;
    std::vector<fs::path> aafs;
    // 25 fps against the session's 24 makes the rates differ for both reels. The scenario is the
    // same, so each gets a folder of its own and the job two distinct paths.
    for (const char* name : {"reel 1", "reel 2"})
        aafs.push_back(morvane::fixtures::FixtureWriter::write(
                           PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(25)), daemon.folder / name)
                           .aaf);
    std::vector<Reading> readings;
    const auto classified = readClassifyAndMergeFiles(*client, aafs, "Two reels", settings, readings);
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;
    const ProToolsSessionIdentity reel{"Reels", (sessions / "Reels" / "Reels.ptx").string()};
    client->command(KadroCommand::runJob, 21, multiAAFJob(readings, classified.project, settings, reel));
    const auto outcome = client->answer(21).value<ImportOutcome>();
    for (const auto& step : outcome.progress.steps)
        EXPECT_EQ(step.state, JobProgress::StepState::completed)
            << step.id << ": " << step.message.value_or("");

    const auto daemonLog = daemon.logText();
    // The text holds the count for one import, so two AAFs must give two such lines; a single line
    // telling of 2 alerts would not match.
    EXPECT_EQ(multiAlertLines(daemonLog, "[PT] Answered 1 frame-rate alert(s) during the import"), 2u)
        << daemonLog;
    EXPECT_EQ(multiAlertLines(daemonLog, "ProToolsFrameRateAlert: the alert did not close"), 0u) << daemonLog;
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
    standIn.signal(SIGTERM);
    EXPECT_EQ(standIn.exitStatus(), 0) << standIn.errors();
}

} // namespace
} // namespace kadro::testing
