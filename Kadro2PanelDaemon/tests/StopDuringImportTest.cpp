// A single-AAF job stopped during its import, run by the daemon program over the stand-in: while it waits
// for Pro Tools' Missing Files dialog, and while it creates the AAF's start marker. The wait or call the
// stop cancels is no failure: no warning of a lost marker, no error in the log, no Missing Files time-out;
// the job reads as stopped with what it left, and its import row, cut short, is not done and no longer
// shows what it waited for.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadOpening.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"

#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace kadro::testing {
namespace {

using morvane::fixtures::MediaPlacement;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const ProToolsSessionIdentity importStopReel{"Stop Reel", "/Sessions/Stop Reel/Stop Reel.ptx"};

// One track of three short clips at 25 fps, its media placed as `media` says.
morvane::fixtures::FixtureScenario importStopScenario(MediaPlacement media) {
    morvane::fixtures::FixtureScenario s;
    s.name = "StopImport";
    s.media = media;
    s.tracks = {{"Dialog", {}}};
    for (std::int64_t i = 0; i < 3; ++i) {
        morvane::fixtures::ScenarioClip clip;
        clip.source = "line.wav";
        clip.name = "line " + std::to_string(i + 1);
        clip.start = i * 48000;
        clip.length = 24000;
        clip.sourceOffset = i * 24000;
        s.tracks[0].clips.push_back(clip);
    }
    return s;
}

const JobProgress::Step* importStopStep(const JobProgress& progress, const std::string& id) {
    for (const auto& step : progress.steps)
        if (step.id == id) return &step;
    return nullptr;
}

// Reads the job's progress until its import row waits for the Missing Files dialog.
bool untilMissingFilesWait(quillon::testing::PanelTestClient& client, std::uint64_t id) {
    for (;;) {
        const auto frame = client.next();
        if (frame.requestId != id || frame.opcode != quillon::PanelOpcode::progress) return false;
        const auto progress = quillon::PanelCodec::decode<JobProgress>(
            quillon::PanelCodec::decode<quillon::PanelProgress>(frame.payload).detail);
        const auto* step = importStopStep(progress, "importing");
        if (step && step->detail.find("for Pro Tools' Missing Files dialog") != std::string::npos)
            return true;
    }
}

// Waits until the stand-in has received the start marker's call (which it holds).
bool untilMarkerCall(RoadStandIn& side) {
    for (int i = 0; i < 6000; ++i) {
        const auto requests = side.standIn.host().requests();
        if (std::any_of(requests.begin(), requests.end(),
                        [](const auto& r) { return r.command == ptsl::CId_CreateMemoryLocation; }))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> errorLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(" ERROR [") != std::string::npos) out.push_back(line);
    return out;
}

enum class StoppedDuring { missingFilesWait, markerCall };

class StopDuringImport : public ::testing::TestWithParam<StoppedDuring> {};

TEST_P(StopDuringImport, TheCancelledWaitOrCallIsNoFailureAndTheJobReadsStopped) {
    const bool duringWait = GetParam() == StoppedDuring::missingFilesWait;
    DaemonProgram daemon;
    // Media Pro Tools may not find makes the import wait for its Missing Files dialog.
    const auto aaf = morvane::fixtures::FixtureWriter::write(
                         importStopScenario(duringWait ? MediaPlacement::absent : MediaPlacement::beside),
                         daemon.folder / "aaf")
                         .aaf;
    RoadStandIn side(daemon, importStopReel);
    side.openEmpty(
        importStopReel, standin::StandInTimecodeRate(25),
        standin::TimelinePosition::labelSamples("01:00:00:00", 48000, standin::StandInTimecodeRate(25)));
    // A dialog in front of the Edit window keeps the Missing Files wait going until the stop.
    if (duringWait) side.windows->gestures->raiseMessageWindow("", "The session's disk is almost full.", {"OK"});
    if (!duringWait) {
        standin::ScriptedReply held;
        held.delay = std::chrono::minutes(2);
        side.standIn.host().script(ptsl::CId_CreateMemoryLocation, held);
    }
    auto road = RoadOpening::open(daemon, aaf);
    ASSERT_NE(road.client, nullptr) << daemon.systemLog();
    auto& client = road.client;
    const auto job = roadJob(road.project, ImportSettings{}, aaf, importStopReel);

    client->command(KadroCommand::runJob, 3, job);
    ASSERT_TRUE(duringWait ? untilMissingFilesWait(*client, 3) : untilMarkerCall(side)) << daemon.logText();
    // Into the pause between two looks for the dialog, where the real window was stopped.
    if (duringWait) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client->command(KadroCommand::stopJob, 4, job.id);
    const auto outcome = client->answer(3).value<ImportOutcome>();

    const auto* importing = importStopStep(outcome.progress, "importing");
    ASSERT_NE(importing, nullptr);
    EXPECT_EQ(importing->state, JobProgress::StepState::skipped);
    EXPECT_TRUE(
        importing->message.value_or("").starts_with("Stopped by the user part-way: the session holds "))
        << importing->message.value_or("");
    EXPECT_THAT(importing->detail, IsEmpty());
    const auto warnings = outcome.warnings();
    EXPECT_THAT(warnings, ::testing::Each(Not(HasSubstr("marker"))));
    EXPECT_EQ(std::count_if(
                  warnings.begin(), warnings.end(),
                  [](const std::string& w) { return w.starts_with("Stopped by the user: the job left "); }),
              1)
        << ::testing::PrintToString(warnings);

    const auto log = daemon.logText();
    EXPECT_THAT(errorLines(log), IsEmpty());
    EXPECT_THAT(log, Not(HasSubstr("no Missing Files window")));
    EXPECT_THAT(log, HasSubstr("[Import] Stopped by the user during ImportAAF"));
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(Cases, StopDuringImport,
                         ::testing::Values(StoppedDuring::missingFilesWait, StoppedDuring::markerCall),
                         [](const ::testing::TestParamInfo<StoppedDuring>& info) {
                             return info.param == StoppedDuring::missingFilesWait ? "MissingFilesWait"
                                                                                  : "MarkerCall";
                         });

} // namespace
} // namespace kadro::testing
