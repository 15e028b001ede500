// The daemon program as a child over the in-process stand-in (saved session open, trusted): the
// handshake, trust, the current session, a real AAF checked, read with its audio extracted, classified
// and imported by a single-AAF job into the session its plan describes, a second job refused meanwhile,
// a job stopped by the user while the daemon drains, and the exit; a job stopped by SIGTERM. Then the
// two built programs side by side, as a person runs them: imports of a real AAF and of a generated
// one, read back from the stand-in's dump and log, and both stopped by SIGTERM.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/ImportHold.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"

#include "KadroApp/TrackShaping/TrackColorPlan.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/ReadBack/SessionReadBack.h"
#include "StandIns/ProTools/Session/StandInPalette.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"
#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"
#include "StandIns/ProTools/UI/UIModel.h"
#include "StandIns/ProTools/UI/UISocketServer.h"
#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "Morvane/Models/AAFCheckResult.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Classification/ClassificationProgress.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Testing/Corpus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <sstream>
#include <thread>

namespace kadro::testing {
namespace {

using quillon::testing::PanelTestClient;
using StepState = JobProgress::StepState;

const ProToolsSessionIdentity endToEndReel{"Reel 1", "/Sessions/Reel 1/Reel 1.ptx"};

std::optional<StepState> endToEndStateOf(const ImportOutcome& outcome, const std::string& row) {
    for (const auto& step : outcome.progress.steps)
        if (step.id == row) return step.state;
    return std::nullopt;
}

Project endToEndProject(const morvane::AAFSessionPayload& payload) { return roadProject(payload); }

ImportJob endToEndJob(const Project& project, const ImportSettings& settings, const fs::path& aaf) {
    return roadJob(project, settings, aaf, endToEndReel);
}

// pending, then running, then one of the three ends.
int endToEndStage(StepState state) {
    return state == StepState::pending ? 0 : state == StepState::running ? 1 : 2;
}

// Every row's state only moves forward over the snapshots, and an ended row keeps its state.
void endToEndExpectRowsForward(const std::vector<JobProgress>& snapshots) {
    std::map<std::string, StepState> seen;
    for (const auto& snapshot : snapshots)
        for (const auto& step : snapshot.steps) {
            const auto before = seen.find(step.id);
            if (before != seen.end()) {
                EXPECT_LE(endToEndStage(before->second), endToEndStage(step.state)) << step.id;
                if (endToEndStage(before->second) == 2) {
                    EXPECT_EQ(before->second, step.state) << step.id;
                }
            }
            seen[step.id] = step.state;
        }
}

// The outcomes of the "session_processed" events among `events`, in order.
std::vector<std::string> endToEndProcessed(const std::vector<Json>& events) {
    std::vector<std::string> out;
    for (const auto& event : events)
        if (event.value("event", "") == "session_processed")
            out.push_back(event.value("properties", Json::object()).value("outcome", ""));
    return out;
}

// Reads up to the first progress frame of request `id`: from then on its job is current.
JobProgress endToEndFirstProgress(PanelTestClient& client, std::uint64_t id) {
    for (;;) {
        const auto frame = client.next();
        if (frame.requestId == id && frame.opcode == quillon::PanelOpcode::progress)
            return quillon::PanelCodec::decode<JobProgress>(
                quillon::PanelCodec::decode<quillon::PanelProgress>(frame.payload).detail);
        ADD_FAILURE() << "request " << frame.requestId << " answered before job " << id << " reported";
    }
}

std::vector<JobProgress> endToEndSnapshots(JobProgress first, const PanelTestClient::Answer& answer) {
    std::vector<JobProgress> out{std::move(first)};
    for (const auto& report : answer.progress) {
        EXPECT_EQ(report.completed, 0u);
        EXPECT_EQ(report.total, 1u);
        out.push_back(quillon::PanelCodec::decode<JobProgress>(report.detail));
    }
    return out;
}

// The session's audio tracks and their clip starts, as the plan of `job` says they end up: the
// project's tracks in order under their display names in the naming style (the import brings them in
// under their Pro Tools names and the movements rename them), each coloured by its category's palette
// cell, as wide as its channels, its clips at their project samples.
struct EndToEndTrack {
    std::string name;
    std::optional<std::int64_t> colorIndex;
    standin::StandInTrack::Format format;
    std::vector<std::int64_t> clipStarts;
    bool operator==(const EndToEndTrack&) const = default;
};

void PrintTo(const EndToEndTrack& t, std::ostream* os) {
    *os << "{" << ::testing::PrintToString(t.name) << ", colour " << ::testing::PrintToString(t.colorIndex)
        << ", " << (t.format == standin::StandInTrack::Format::stereo ? "stereo" : "mono") << ", clips at "
        << ::testing::PrintToString(t.clipStarts) << "}";
}

std::vector<EndToEndTrack> endToEndPlan(const ImportJob& job, std::int64_t origin = 0) {
    const auto project = job.scopedEdited();
    const auto& settings = job.importSettings;
    const auto entries = TrackColorPlan::entries(project, settings.categorySettings, settings.colorStyle,
                                                 [](const Track& t) { return t.name; });
    std::vector<EndToEndTrack> out;
    for (const auto& track : project.tracks) {
        if (track.mediaType != MediaType::audio) continue;
        EndToEndTrack planned;
        planned.name = ImportSettings::apply(settings.namingStyle, track.name);
        for (const auto& entry : entries)
            if (entry.name == track.name && entry.cell)
                planned.colorIndex = standin::StandInPalette::position(entry.cell->row, entry.cell->column);
        planned.format = track.channelCount == 2 ? standin::StandInTrack::Format::stereo
                                                 : standin::StandInTrack::Format::mono;
        for (const auto& placed : track.clips)
            planned.clipStarts.push_back(origin + placed.startSample);
        std::sort(planned.clipStarts.begin(), planned.clipStarts.end());
        out.push_back(std::move(planned));
    }
    return out;
}

std::vector<EndToEndTrack> endToEndSessionTracks(const standin::StandInSession& session) {
    std::vector<EndToEndTrack> out;
    for (const auto& track : session.tracks) {
        if (track.kind != standin::StandInTrack::Kind::audio) continue;
        EndToEndTrack found{track.name, track.colorIndex, track.format, {}};
        for (const auto& clip : session.clips)
            if (clip.track == track.name && clip.channel == 1)
                found.clipStarts.push_back(session.start + clip.start);
        std::sort(found.clipStarts.begin(), found.clipStarts.end());
        out.push_back(std::move(found));
    }
    return out;
}

// The corpus AAF the jobs import, copied into the daemon's folder.
fs::path endToEndRealAAF(const fs::path& corpus, const DaemonProgram& daemon) {
    const fs::path aaf = daemon.folder / "PR_WAV_Internal.aaf";
    fs::copy_file(corpus / "aaf/libaaf/aaf/PR_WAV_Internal.aaf", aaf);
    return aaf;
}

TEST(DaemonEndToEnd, ChecksReadsClassifiesAndImportsARealAAFThenDrains) {
    KADRO_REQUIRE_CORPUS(corpus);
    DaemonProgram daemon;
    const fs::path aaf = endToEndRealAAF(corpus, daemon);

    RoadStandIn road(daemon, endToEndReel);
    auto& standIn = road.standIn;
    auto& analytics = road.analytics;

    auto client = daemon.start(60s);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->handshake().daemonBuild, "1.0.0");
    client->command(KadroCommand::trust, 1, false);
    EXPECT_TRUE(client->answer(1).value<PanelTrust>().trusted);
    client->command(KadroCommand::currentSession, 2, PanelEmpty{});
    EXPECT_EQ(client->answer(2).value<std::optional<ProToolsSessionIdentity>>(), endToEndReel);

    client->command(KadroCommand::checkFile, 3, PanelPath{aaf.string()});
    const auto check = client->answer(3).value<morvane::AAFCheckResult>();
    EXPECT_NE(check.overall.status, morvane::OverallStatus::fail) << check.overall.label;

    // As the expected dump has it: composition "PR_WAV_Internal" at 48 kHz, one mono track "Audio 1"
    // whose one clip starts at 172799828 and lasts 48048 samples; a frame of slack for each figure.
    client->command(KadroCommand::readSession, 4, PanelPath{aaf.string(), true});
    const auto payload = client->answer(4).value<morvane::AAFSessionPayload>();
    EXPECT_EQ(payload.info.name, std::optional<std::string>("PR_WAV_Internal"));
    EXPECT_EQ(payload.info.sampleRate, 48000);
    ASSERT_EQ(payload.tracks.size(), 1u);
    EXPECT_EQ(payload.tracks[0].name, "Audio 1");
    ASSERT_EQ(payload.tracks[0].clips.size(), 1u);
    const auto& dumped = payload.tracks[0].clips[0];
    EXPECT_NEAR(static_cast<double>(dumped.timelineStartSamples), 172799828.0, 1602.0);
    EXPECT_NEAR(static_cast<double>(dumped.durationSamples), 48048.0, 1602.0);
    ASSERT_TRUE(dumped.extractedEssencePath.has_value());
    EXPECT_TRUE(fs::is_regular_file(*dumped.extractedEssencePath));

    // The classification's stages reach the panel in their order, ending with the finished one.
    const ImportSettings settings;
    client->command(KadroCommand::classify, 5,
                    PanelClassification{endToEndProject(payload), settings, Uuid::random()});
    const auto classified = client->answer(5);
    const auto result = classified.value<ClassificationResult>();
    ASSERT_FALSE(result.failure.has_value()) << *result.failure;
    ASSERT_FALSE(classified.progress.empty());
    std::vector<ClassificationProgress::Stage> stages;
    for (const auto& report : classified.progress)
        stages.push_back(quillon::PanelCodec::decode<ClassificationProgress>(report.detail).stage);
    EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end())) << ::testing::PrintToString(stages);
    EXPECT_EQ(stages.back(), ClassificationProgress::Stage::finished);

    // A single-AAF job of the classified project; a second one is refused while its import is held.
    const auto job = endToEndJob(result.project, settings, aaf);
    std::optional<ImportHold> hold(standIn.host());
    client->command(KadroCommand::runJob, 6, job);
    auto first = endToEndFirstProgress(*client, 6);
    client->command(KadroCommand::runJob, 7, endToEndJob(result.project, settings, aaf));
    const auto refused = client->answer(7);
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->code(), "busy");
    EXPECT_EQ(refused.error->message(), "Another Kadro job is running.");
    hold->release();
    const auto answer = client->answer(6);
    const auto outcome = answer.value<ImportOutcome>();
    const auto snapshots = endToEndSnapshots(std::move(first), answer);
    endToEndExpectRowsForward(snapshots);
    EXPECT_EQ(snapshots.back(), outcome.progress) << "the last snapshot goes out before the reply";

    // Every row completed, so no step that stops the import failed.
    for (const auto& step : outcome.progress.steps)
        EXPECT_EQ(step.state, StepState::completed) << step.id << ": " << step.message.value_or("");
    EXPECT_EQ(endToEndStateOf(outcome, "importing"), StepState::completed);
    std::size_t imports = 0;
    for (const auto& request : standIn.host().requests())
        imports += request.command == ptsl::CId_Import;
    EXPECT_EQ(imports, 1u);
    const auto session =
        standIn.host().withSessions([](standin::SessionStore& store) { return store.require(); });
    EXPECT_EQ(endToEndSessionTracks(session), endToEndPlan(job));
    EXPECT_TRUE(standin::SessionReadBack::leftovers(session).empty())
        << ::testing::PrintToString(standin::SessionReadBack::leftovers(session));
    EXPECT_EQ(endToEndProcessed(analytics.waitForEvents(1)), std::vector<std::string>{"completed"});

    // Another job, stopped by the user while its import is held; meanwhile a second connection asks
    // the daemon to shut down, after which even the trust question is refused. The job still ends and
    // reports itself cancelled.
    hold.emplace(standIn.host());
    auto stopped = endToEndJob(result.project, settings, aaf);
    client->command(KadroCommand::runJob, 8, stopped);
    (void)endToEndFirstProgress(*client, 8);
    ASSERT_TRUE(hold->waitUntilReached()); // stopped inside its import, not before it
    client->command(KadroCommand::stopJob, 9, stopped.id);
    EXPECT_FALSE(client->answer(9).error.has_value());
    PanelTestClient closer(daemon.socket());
    closer.handshake();
    closer.shutdown(1);
    EXPECT_TRUE(closer.closedWithoutMoreFrames());
    client->command(KadroCommand::trust, 10, false);
    const auto draining = client->answer(10);
    ASSERT_TRUE(draining.error.has_value());
    EXPECT_EQ(draining.error->code(), "draining");
    hold->release();
    const auto stoppedOutcome = client->answer(8).value<ImportOutcome>();
    EXPECT_TRUE(std::any_of(stoppedOutcome.progress.steps.begin(), stoppedOutcome.progress.steps.end(),
                            [](const auto& step) { return step.message == "Stopped by the user"; }));
    EXPECT_EQ(endToEndProcessed(analytics.waitForEvents(2)),
              (std::vector<std::string>{"completed", "cancelled"}));

    EXPECT_TRUE(client->closedWithoutMoreFrames());
    EXPECT_EQ(daemon.exitStatus(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(daemon.socket())));
}

// A job whose import is held when the daemon gets SIGTERM: the held import is given up as at the user's
// stop and the job says so, then the connection closes, the socket goes and the daemon exits with 0.
TEST(DaemonEndToEnd, SIGTERMStopsTheRunningJobAndDrains) {
    KADRO_REQUIRE_CORPUS(corpus);
    DaemonProgram daemon;
    const fs::path aaf = endToEndRealAAF(corpus, daemon);
    RoadStandIn side(daemon, endToEndReel);
    auto client = daemon.start(60s);
    ASSERT_NE(client, nullptr);
    client->handshake();
    client->command(KadroCommand::readSession, 1, PanelPath{aaf.string(), true});
    const auto payload = client->answer(1).value<morvane::AAFSessionPayload>();

    ImportHold hold(side.standIn.host());
    client->command(KadroCommand::runJob, 2, endToEndJob(endToEndProject(payload), ImportSettings{}, aaf));
    (void)endToEndFirstProgress(*client, 2);
    ASSERT_TRUE(hold.waitUntilReached());
    daemon.signal(SIGTERM);
    // Released once the daemon took the signal; the stop gives the import up either way.
    for (int i = 0; i < 1000 && daemon.systemLog().find("SIGTERM") == std::string::npos; ++i)
        std::this_thread::sleep_for(10ms);
    hold.release();
    const auto stopped = client->answer(2).value<ImportOutcome>();
    EXPECT_TRUE(std::any_of(stopped.progress.steps.begin(), stopped.progress.steps.end(),
                            [](const auto& step) { return step.message == "Stopped by the user"; }));
    EXPECT_TRUE(client->closedWithoutMoreFrames());
    EXPECT_EQ(endToEndProcessed(side.analytics.waitForEvents(1)), std::vector<std::string>{"cancelled"});
    EXPECT_EQ(daemon.exitStatus(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(daemon.socket())));
}

// A time-code label of the dumped session's rate, in samples from time code zero.
std::int64_t endToEndDumpedSamples(const Json& dump, const std::string& label) {
    const auto& session = dump.at("session");
    const auto rate = standin::StandInTimecodeRate::named(session.at("timecodeRate").get<std::string>());
    return standin::TimelinePosition::labelSamples(label, session.at("sampleRate").get<std::int64_t>(),
                                                   rate.value_or(standin::StandInTimecodeRate{}));
}

// The session's audio tracks as the stand-in's dump shows them (its read-back JSON).
std::vector<EndToEndTrack> endToEndDumpedTracks(const Json& dump) {
    const std::int64_t start = endToEndDumpedSamples(dump, dump.at("session").at("start").get<std::string>());
    std::vector<EndToEndTrack> out;
    for (const auto& track : dump.at("tracks")) {
        if (track.at("kind") != "audio") continue;
        EndToEndTrack found{track.at("name").get<std::string>(), {}, standin::StandInTrack::Format::mono, {}};
        if (track.at("format") == "stereo") found.format = standin::StandInTrack::Format::stereo;
        for (std::int64_t cell = 0; cell < standin::StandInPalette::count && !track.at("color").is_null();
             ++cell)
            if (standin::StandInPalette::text(cell) == track.at("color").get<std::string>())
                found.colorIndex = cell;
        for (const auto& clip : dump.at("clips").value(found.name, Json::array()))
            if (clip.at("channel") == 1)
                found.clipStarts.push_back(start + clip.at("start").get<std::int64_t>());
        std::sort(found.clipStarts.begin(), found.clipStarts.end());
        out.push_back(std::move(found));
    }
    return out;
}

// The planned tracks of `job` that the dump holds as planned, and a line for each that it does not.
std::vector<std::string> endToEndMissingFromDump(const ImportJob& job, const Json& dump) {
    const auto dumped = endToEndDumpedTracks(dump);
    // The import keeps the source's time code: the project's samples count from its start.
    const auto origin = endToEndDumpedSamples(dump, job.edited.startTimecode);
    std::vector<std::string> missing;
    for (const auto& planned : endToEndPlan(job, origin))
        if (std::find(dumped.begin(), dumped.end(), planned) == dumped.end())
            missing.push_back(::testing::PrintToString(planned));
    return missing;
}

// The stand-in's log lines about scripting requests ("ptsl ..."), in order.
std::vector<std::string> endToEndScriptingLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (const auto at = line.find(" ptsl "); at != std::string::npos) out.push_back(line.substr(at + 1));
    return out;
}

// Reads `aaf` through the daemon with its audio extracted, classifies it and imports it into
// `target` by a single-AAF job; returns the job once it ended with every row completed.
ImportJob endToEndImport(PanelTestClient& client, std::uint64_t& id, const fs::path& aaf,
                         const ProToolsSessionIdentity& target) {
    client.command(KadroCommand::readSession, ++id, PanelPath{aaf.string(), true});
    const auto payload = client.answer(id).value<morvane::AAFSessionPayload>();
    const ImportSettings settings;
    client.command(KadroCommand::classify, ++id,
                   PanelClassification{endToEndProject(payload), settings, Uuid::random()});
    const auto result = client.answer(id).value<ClassificationResult>();
    EXPECT_FALSE(result.failure.has_value()) << result.failure.value_or("");
    auto job = endToEndJob(result.project, settings, aaf);
    job.targetSession = target;
    client.command(KadroCommand::runJob, ++id, job);
    const auto outcome = client.answer(id).value<ImportOutcome>();
    for (const auto& step : outcome.progress.steps)
        EXPECT_EQ(step.state, StepState::completed)
            << aaf << " " << step.id << ": " << step.message.value_or("");
    return job;
}

TEST(DaemonEndToEnd, TheTwoProgramsImportARealAndAGeneratedAAFThenStopOnSIGTERM) {
    KADRO_REQUIRE_CORPUS(corpus);
    DaemonProgram daemon;
    const fs::path real = endToEndRealAAF(corpus, daemon);
    // A generated AAF whose tracks are named by their category.
    auto scenario =
        morvane::fixtures::PipelineFixtures::dialogFXOld(morvane::fixtures::FixtureFrameRate::df2997());
    scenario.name = "ByCategory";
    const std::vector<std::string> categories{"Dialogue", "SFX", "Music"};
    for (std::size_t i = 0; i < categories.size(); ++i) {
        scenario.tracks[i].name = categories[i];
        for (auto& clip : scenario.tracks[i].clips)
            clip.source = categories[i] + "_" + clip.source;
    }
    const auto generated = morvane::fixtures::FixtureWriter::write(scenario, daemon.folder / "generated").aaf;

    // As the README has it: the stand-in with a new session and its ui.sock in a private folder, then
    // the daemon pointed at both.
    const auto sessions = daemon.folder / "sessions";
    fs::create_directory(sessions);
    const auto dump = daemon.folder / "session.json";
    const auto log = daemon.folder / "standin.log";
    standin::testing::StandInProgramProcess standIn(daemon.folder.path(),
                                                    {"--port", "0", "--new-session", "Reel 1", "--in",
                                                     sessions.string(), "--time-code-rate", "29.97 Drop",
                                                     "--ui-socket-dir", (daemon.folder / "ui").string(),
                                                     "--log", log.string(), "--dump", dump.string()});
    const auto port = standIn.port();
    ASSERT_TRUE(port.has_value()) << standIn.errors();
    norvi::analytics::testing::FakeAnalyticsService analytics;
    const auto ui = daemon.useStandIn(*port, analytics.host());
    auto client = daemon.start(60s);
    ASSERT_NE(client, nullptr) << daemon.systemLog();
    client->handshake();
    client->command(KadroCommand::trust, 1, false);
    EXPECT_TRUE(client->answer(1).value<PanelTrust>().trusted);
    client->command(KadroCommand::currentSession, 2, PanelEmpty{});
    const auto current = client->answer(2).value<std::optional<ProToolsSessionIdentity>>();
    ASSERT_EQ(current, (ProToolsSessionIdentity{"Reel 1", (sessions / "Reel 1" / "Reel 1.ptx").string()}));

    std::uint64_t id = 2;
    std::vector<std::string> sent;
    for (const auto& aaf : {real, generated}) {
        const auto before = endToEndScriptingLines(ScratchFolder::contents(log)).size();
        const auto job = endToEndImport(*client, id, aaf, *current);
        const auto read = Json::parse(ScratchFolder::contents(dump));
        EXPECT_EQ(endToEndMissingFromDump(job, read), std::vector<std::string>{}) << read.dump(1);
        EXPECT_EQ(read.at("session").at("name").get<std::string>(), "Reel 1");
        // The job's requests: each named with its connection, outcome and time, one import among them.
        const auto lines = endToEndScriptingLines(ScratchFolder::contents(log));
        ASSERT_GT(lines.size(), before);
        std::size_t imports = 0;
        for (auto line = lines.begin() + static_cast<std::ptrdiff_t>(before); line != lines.end(); ++line) {
            EXPECT_EQ(line->find("ptsl command "), std::string::npos)
                << "a command without a name: " << *line;
            EXPECT_NE(line->find(" connection="), std::string::npos) << *line;
            EXPECT_TRUE(line->ends_with(" ms")) << *line;
            imports += line->starts_with("ptsl Import ");
            sent.push_back(*line);
        }
        EXPECT_EQ(imports, 1u) << aaf << "\n" << ::testing::PrintToString(sent);
    }
    const auto planned = ScratchFolder::contents(dump.string() + ".txt");
    for (const char* track : {"Dialogue", "SFX", "Music"})
        EXPECT_NE(planned.find(track), std::string::npos) << track << " not in the session-info text";

    daemon.signal(SIGTERM);
    EXPECT_TRUE(client->closedWithoutMoreFrames());
    EXPECT_EQ(daemon.exitStatus(), 0) << daemon.systemLog();
    EXPECT_FALSE(fs::exists(fs::symlink_status(daemon.socket())));
    standIn.signal(SIGTERM);
    EXPECT_EQ(standIn.exitStatus(), 0) << standIn.errors();
    EXPECT_FALSE(fs::exists(fs::symlink_status(ui / "ui.sock")));
}

} // namespace
} // namespace kadro::testing
