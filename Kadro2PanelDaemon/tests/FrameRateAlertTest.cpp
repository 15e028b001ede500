// An AAF whose time-code rate is not the session's, through the daemon program and the stand-in
// program: the stand-in shows its frame-rate alert as a window while the import runs, the daemon's
// watcher presses its OK, and the import completes; an AAF of the session's own rate raises none.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"

#include <gtest/gtest.h>

#include <csignal>

namespace kadro::testing {
namespace {

using morvane::fixtures::FixtureFrameRate;

struct RateCase {
    const char* label;
    FixtureFrameRate aafRate;
    // Only 0 and 1 work here, because the test compares this with 1: a 2 would make it expect no
    // answered alert.
    std::size_t alerts; // how many the daemon answers
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.label;
}

class FrameRateAlert : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRateAlert, TheDaemonAnswersTheAlertOfAnAAFOfAnotherRate) {
    DaemonProgram daemon;
    auto scenario = morvane::fixtures::PipelineFixtures::dialogFXOld(GetParam().aafRate);
    const auto aaf = morvane::fixtures::FixtureWriter::write(scenario, daemon.folder / "aaf").aaf;
    const auto sessions = daemon.folder / "sessions";
    fs::create_directory(sessions);
    const auto log = daemon.folder / "standin.log";
    // Port 0 lets the system pick a free port, so it has to be read back below. The rate of 25 is
    // what each case's AAF is measured against.
    standin::testing::StandInProgramProcess standIn(
        daemon.folder.path(),
        {"--port", "0", "--new-session", "Reel 25", "--in", sessions.string(), "--time-code-rate", "25",
         "--ui-socket-dir", (daemon.folder / "ui").string(), "--test-mode", "--log", log.string()});
    const auto port = standIn.port();
    ASSERT_TRUE(port.has_value()) << standIn.errors();
    norvi::analytics::testing::FakeAnalyticsService analytics;
    daemon.useStandIn(*port, analytics.host());
    auto client = daemon.start(120s);
    ASSERT_NE(client, nullptr) << daemon.systemLog();

    const ImportSettings settings;
    const auto classified = trustReadAndClassify(*client, aaf, settings);
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;
    const ProToolsSessionIdentity reel{"Reel 25", (sessions / "Reel 25" / "Reel 25.ptx").string()};
    client->command(KadroCommand::runJob, 4, roadJob(classified.project, settings, aaf, reel));
    const auto outcome = client->answer(4).value<ImportOutcome>();
    for (const auto& step : outcome.progress.steps)
        EXPECT_EQ(step.state, JobProgress::StepState::completed)
            << step.id << ": " << step.message.value_or("");

    const auto answered = daemon.logText();
    const std::string line = "[PT] Answered 1 frame-rate alert(s) during the import";
    // Checks both ways: with alerts at 1 the line must be there, with 0 it must be absent. The
    // count is part of the searched text, so two answered alerts fail the DropFrame2997 case.
    EXPECT_EQ(answered.find(line) != std::string::npos, GetParam().alerts == 1) << answered;
    EXPECT_EQ(answered.find("ProToolsFrameRateAlert: the alert did not close"), std::string::npos)
        << answered;

    // The daemon goes first, so it does not lose its host while still running.
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
    standIn.signal(SIGTERM);
    EXPECT_EQ(standIn.exitStatus(), 0) << standIn.errors();
}

INSTANTIATE_TEST_SUITE_P(AAFRates, FrameRateAlert,
                         ::testing::Values(RateCase{"DropFrame2997", FixtureFrameRate::df2997(), 1},
                                           RateCase{"SameRate25", FixtureFrameRate{}, 0}),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.label; });

} // namespace
} // namespace kadro::testing
