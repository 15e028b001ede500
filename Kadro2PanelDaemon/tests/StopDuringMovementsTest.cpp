// A job whose movement step moves many clips one by one, stopped while it moves them, by the Stop
// command and by SIGTERM to the daemon program: the job ends well before the moves would have, the
// movement row says it stopped part-way and what the session holds, and no clip is lost on the way
// (each is on its old track or its new one), and the track the job made takes the naming style as a
// finished job's would. Held while Stop's question is up, the job starts no move.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadOpening.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"

#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelJobHold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

namespace kadro::testing {
namespace {

using StepState = JobProgress::StepState;

const ProToolsSessionIdentity stopReel{"Long Reel", "/Sessions/Long Reel/Long Reel.ptx"};
constexpr std::int64_t clipCount = 150;
// The track the job makes, and its name in the default naming style (title casing).
const std::string made = "SPEECH 20", madeStyled = "Speech 20";

// One track of many short clips of one source, at 25 fps from 01:00:00:00.
morvane::fixtures::FixtureScenario manyClips() {
    morvane::fixtures::FixtureScenario s;
    s.name = "ManyClips";
    s.tracks = {{"Dialog", {}}};
    for (std::int64_t i = 0; i < clipCount; ++i) {
        morvane::fixtures::ScenarioClip clip;
        clip.source = "line.wav";
        clip.name = "line " + std::to_string(i + 1);
        clip.start = i * 24000;
        clip.length = 12000;
        clip.sourceOffset = i * 12000;
        s.tracks[0].clips.push_back(clip);
    }
    return s;
}

// The edited project moves every clip of "Dialog" onto a new track named as the job names its lanes.
ImportJob movingJob(const Project& project, const fs::path& aaf) {
    auto job = roadJob(project, ImportSettings{}, aaf, stopReel);
    Track moved;
    moved.id = EntityID<Track>{Uuid::random()};
    moved.name = moved.proToolsName = made;
    moved.channelCount = 1;
    moved.clips = job.edited.tracks.at(0).clips;
    job.edited.tracks.at(0).clips.clear();
    job.edited.tracks.push_back(std::move(moved));
    return job;
}

const JobProgress::Step* findStep(const JobProgress& progress, const std::string& id) {
    for (const auto& step : progress.steps)
        if (step.id == id) return &step;
    return nullptr;
}

// Reads the job's progress until its movement step has moved a few clips.
bool untilMoving(quillon::testing::PanelTestClient& client, std::uint64_t id) {
    for (;;) {
        const auto frame = client.next();
        if (frame.requestId != id || frame.opcode != quillon::PanelOpcode::progress) return false;
        const auto progress = quillon::PanelCodec::decode<JobProgress>(
            quillon::PanelCodec::decode<quillon::PanelProgress>(frame.payload).detail);
        const auto* step = findStep(progress, "applyingMovements");
        // Spotted by clip id, or cut and pasted when the clip list cannot be read.
        const bool fifth = step && (step->detail.starts_with("Spotting clips (5/") ||
                                    step->detail.starts_with("Moving clips (5/"));
        if (fifth && step->state == StepState::running) return true;
        if (step && step->state != StepState::pending && step->state != StepState::running) return false;
    }
}

std::size_t clipsOn(const standin::StandInSession& session, const std::string& track) {
    return static_cast<std::size_t>(std::count_if(session.clips.begin(), session.clips.end(),
                                                  [&](const auto& c) { return c.track == track; }));
}

// The job of many moves, run (request 3) until its movement step has moved a few clips.
class MovingJob : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        side.openEmpty(stopReel, standin::StandInTimecodeRate(25),
                       standin::TimelinePosition::labelSamples("01:00:00:00", 48000, standin::StandInTimecodeRate(25)));
        road = RoadOpening::open(daemon, aaf);
        ASSERT_NE(road.client, nullptr) << daemon.systemLog();
        job = movingJob(road.project, aaf);
        road.client->command(KadroCommand::runJob, 3, job);
        ASSERT_TRUE(untilMoving(*road.client, 3)) << daemon.logText();
    }

    DaemonProgram daemon;
    const fs::path aaf = morvane::fixtures::FixtureWriter::write(manyClips(), daemon.folder / "aaf").aaf;
    RoadStandIn side{daemon, stopReel};
    RoadOpening road;
    ImportJob job;
};

class StopDuringMovements : public MovingJob {};

TEST_P(StopDuringMovements, EndsTheStepBetweenTwoClipsAndSaysWhatTheJobLeft) {
    const bool bySignal = GetParam();
    auto& client = road.client;
    const auto stoppedAt = std::chrono::steady_clock::now();
    if (bySignal)
        daemon.signal(SIGTERM);
    else
        client->command(KadroCommand::stopJob, 4, job.id);
    const auto outcome = client->answer(3).value<ImportOutcome>();
    const auto took = std::chrono::steady_clock::now() - stoppedAt;
    // Generous for a loaded machine; the moves left would take far longer.
    EXPECT_LT(took, 20s);
    const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    RecordProperty("stopToJobEndMs", static_cast<int>(tookMs));
    std::cout << "[ figure ] stop to the job's end: " << tookMs << " ms\n";

    const auto* moving = findStep(outcome.progress, "applyingMovements");
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->state, StepState::skipped);
    EXPECT_TRUE(moving->message.value_or("").starts_with("Stopped by the user part-way: the session holds "))
        << moving->message.value_or("");
    const auto warnings = outcome.warnings();
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.starts_with("Stopped by the user: the job left ") &&
               w.find("\"" + madeStyled + "\"") != std::string::npos;
    })) << ::testing::PrintToString(warnings);

    const auto session = side.session();
    const auto moved = clipsOn(session, madeStyled);
    EXPECT_EQ(clipsOn(session, made), 0u) << "the stopped job's track kept its unstyled name";
    EXPECT_LT(moved, static_cast<std::size_t>(clipCount)) << "the step ran to its end";
    EXPECT_EQ(moved + clipsOn(session, "Dialog"), static_cast<std::size_t>(clipCount)) << "a clip was lost";
    EXPECT_NE(daemon.logText().find("[Import] Stopped by the user during "), std::string::npos);

    if (bySignal) {
        EXPECT_TRUE(client->closedWithoutMoreFrames());
        EXPECT_EQ(daemon.exitStatus(), 0) << daemon.systemLogEnd();
    } else {
        EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
    }
}

// Stop's question holds the job: once the hold is answered no move starts (one under way may end), the
// hold's time passes without a move; letting it go on moves every clip, stopping it says what it left.
class HoldDuringMovements : public MovingJob {};

TEST_P(HoldDuringMovements, NoMoveStartsWhileHeldAndTheAnswerDecides) {
    const bool stops = GetParam();
    auto& client = road.client;
    client->command(KadroCommand::holdJob, 4, PanelJobHold{job.id, true});
    ASSERT_TRUE(client->answer(4).result) << daemon.logText();
    const auto heldAt = clipsOn(side.session(), made);
    std::this_thread::sleep_for(1500ms);
    const auto afterHold = clipsOn(side.session(), made);
    EXPECT_LE(afterHold, heldAt + 1) << "moves started while the job was held";
    std::cout << "[ figure ] moves during a 1.5 s hold: " << afterHold - heldAt << "\n";

    if (stops)
        client->command(KadroCommand::stopJob, 5, job.id);
    else
        client->command(KadroCommand::holdJob, 5, PanelJobHold{job.id, false});
    const auto outcome = client->answer(3).value<ImportOutcome>();
    const auto* moving = findStep(outcome.progress, "applyingMovements");
    ASSERT_NE(moving, nullptr);
    const auto session = side.session();
    const auto moved = clipsOn(session, madeStyled);
    EXPECT_EQ(clipsOn(session, made), 0u) << "the job's track kept its unstyled name";
    EXPECT_EQ(moved + clipsOn(session, "Dialog"), static_cast<std::size_t>(clipCount)) << "a clip was lost";
    if (stops) {
        EXPECT_EQ(moving->state, StepState::skipped);
        EXPECT_LE(moved, afterHold + 1) << "the stop let moves start";
        EXPECT_TRUE(moving->message.value_or("").starts_with("Stopped by the user part-way: the session holds "))
            << moving->message.value_or("");
    } else {
        EXPECT_EQ(moved, static_cast<std::size_t>(clipCount));
        EXPECT_NE(daemon.logText().find("The hold is let go"), std::string::npos);
    }
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(StoppedOrLetGoOn, HoldDuringMovements, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Stopped" : "LetGoOn"; });

INSTANTIATE_TEST_SUITE_P(ByStopAndBySignal, StopDuringMovements, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SIGTERM" : "StopCommand";
                         });

} // namespace
} // namespace kadro::testing
