// What a single-AAF job leaves in the session, run by the daemon program over the stand-in on generated
// fixtures: the AAF's marker where the host puts the AAF's start, a job stopped during its import that
// says which tracks hold its clips, a job failing after the template landed that leaves the session as it was and the same
// AAF landing at the session start with its start mapped, the AAF's markers following its clips when its
// start is mapped or relative values are kept, and a
// renamed copy of the AAF that a killed daemon left beside it, gone once the daemon runs again, the
// job a killed daemon cut off told of by the next one, which holds a new job back until what the cut
// job left is removed, a
// clip the host left out of the import, named in a warning, the names the job's tracks end with, the
// template a killed daemon brought in removed save a folder holding the user's track, a user track the
// job renamed given its name back when the job fails, Keep after a kill between a spot and its cut or in the
// routing (its deletions, or a paste whose answer was cut off) finishing what the plan meant, and a stand-in
// lost at each step told in the user's words.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/ImportHold.h"
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"

#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelCutJob.h"
#include "KadroShared/Models/Panel/PanelJobStatus.h"
#include "KadroShared/Models/Settings/StyledTrackNames.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

namespace kadro::testing {
namespace build {
extern const char* const sourceDir;
} // namespace build
namespace {

using morvane::fixtures::FixtureFrameRate;
using morvane::fixtures::PipelineFixtures;
using StepState = JobProgress::StepState;

const ProToolsSessionIdentity reel{"Reel", "/Sessions/Reel/Reel.ptx"};

// Clips per track on its first channel, in the stand-in's session.
std::map<std::string, std::size_t> clipsPerTrack(const standin::StandInSession& session) {
    std::map<std::string, std::size_t> out;
    for (const auto& clip : session.clips)
        out[clip.track] += clip.channel == 1;
    return out;
}

const JobProgress::Step& row(const ImportOutcome& outcome, const std::string& id) {
    const auto& steps = outcome.progress.steps;
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s.id == id; });
    if (found == steps.end()) throw std::runtime_error("no row " + id);
    return *found;
}

// The daemon, the stand-in with an empty session, and a classified single-AAF job of a fixture.
struct SingleAAFRun {
    SingleAAFRun(const morvane::fixtures::FixtureScenario& scenario, const standin::StandInTimecodeRate& rate,
                 const std::string& sessionStart, const ImportSettings& chosen = {})
        : aaf(morvane::fixtures::FixtureWriter::write(scenario, daemon.folder / "fixtures").aaf), road(daemon, reel),
          settings(chosen) {
        road.openEmpty(reel, rate, standin::TimelinePosition::labelSamples(sessionStart, 48000, rate));
        client = daemon.start(120s);
        if (!client) throw std::runtime_error("the daemon did not start");
        const auto classified = trustReadAndClassify(*client, aaf, settings);
        if (classified.failure) throw std::runtime_error(*classified.failure);
        job = roadJob(classified.project, settings, aaf, reel);
    }

    ImportOutcome run() {
        client->command(KadroCommand::runJob, 4, job);
        return client->answer(4).value<ImportOutcome>();
    }

    DaemonProgram daemon;
    fs::path aaf;
    RoadStandIn road;
    ImportSettings settings;
    std::unique_ptr<quillon::testing::PanelTestClient> client;
    ImportJob job;
};

struct MarkerCase {
    const char* label;
    FixtureFrameRate aafRate;
    standin::StandInTimecodeRate sessionRate;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.label; }

class AAFMarker : public ::testing::TestWithParam<MarkerCase> {};

// The fixture's first clip lies at the AAF's start, so the marker must sit on that clip's frame.
TEST_P(AAFMarker, LandsWhereTheHostPutsTheAAFsStart) {
    const auto& c = GetParam();
    SingleAAFRun run(PipelineFixtures::dialogFXOld(c.aafRate), c.sessionRate, "00:50:00:00");
    const auto outcome = run.run();
    EXPECT_EQ(row(outcome, "importing").state, StepState::completed) << row(outcome, "importing").message.value_or("");

    const auto session = run.road.session();
    ASSERT_FALSE(session.clips.empty());
    const auto first = std::min_element(session.clips.begin(), session.clips.end(),
                                        [](const auto& a, const auto& b) { return a.start < b.start; });
    const auto marker = std::find_if(session.memoryLocations.begin(), session.memoryLocations.end(),
                                     [&](const auto& m) { return m.name == run.aaf.stem().string(); });
    ASSERT_NE(marker, session.memoryLocations.end()) << "no marker named after the AAF";
    const auto frame = 48000 * (c.sessionRate.pulledDown ? 1001 : 1000) / (c.sessionRate.fps * 1000) + 1;
    EXPECT_LE(std::abs(marker->start - first->start), frame)
        << "marker at sample " << marker->start << ", first clip at " << first->start;
    EXPECT_TRUE(outcome.warnings().empty()) << ::testing::PrintToString(outcome.warnings());
    EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(
    AcrossRates, AAFMarker,
    ::testing::Values(MarkerCase{"Tc24At23976IntoA25Session", {24, false, true}, {25}},
                      MarkerCase{"Tc25IntoA2997DropSession", FixtureFrameRate::ndf(25), {30, true, true}},
                      MarkerCase{"Tc2997NonDropIntoA25Session", FixtureFrameRate::ndf2997(), {25}},
                      MarkerCase{"SameRate", FixtureFrameRate::ndf(25), {25}}),
    [](const ::testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.label); });

TEST(JobEndingEarly, AStopDuringTheImportNamesTheTracksThatHoldItsClips) {
    SingleAAFRun run(PipelineFixtures::dialogFXOld(), {25}, "00:00:00:00");
    ImportHold hold(run.road.standIn.host());
    run.client->command(KadroCommand::runJob, 4, run.job);
    ASSERT_TRUE(hold.waitUntilReached());
    run.client->command(KadroCommand::stopJob, 5, run.job.id);
    EXPECT_FALSE(run.client->answer(5).error.has_value());
    hold.release();
    const auto outcome = run.client->answer(4).value<ImportOutcome>();

    const auto held = clipsPerTrack(run.road.session());
    ASSERT_FALSE(held.empty()) << "the import left no clip";
    const auto& importing = row(outcome, "importing");
    EXPECT_EQ(importing.state, StepState::skipped);
    const auto note = importing.message.value_or("");
    EXPECT_TRUE(note.starts_with("Stopped by the user part-way: the session holds ")) << note;
    ASSERT_EQ(outcome.warningDetails.size(), 1u) << ::testing::PrintToString(outcome.warnings());
    const auto& warning = outcome.warningDetails.front();
    EXPECT_TRUE(warning.message.starts_with("Stopped by the user: the job left ")) << warning.message;
    std::vector<std::string> listed;
    for (const auto& item : warning.items)
        listed.push_back(item.track);
    std::vector<std::string> holding;
    for (const auto& [track, clips] : held) {
        holding.push_back(track);
        const auto text = "\"" + track + "\" (" + std::to_string(clips) + (clips == 1 ? " clip)" : " clips)");
        EXPECT_NE(note.find(text), std::string::npos) << text << " missing from: " << note;
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, holding);
    for (const auto* later : {"applyingMovements", "combiningStereo", "coloringTracks"})
        EXPECT_EQ(row(outcome, later).message, "Stopped by the user") << later;
    EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
}

// The shipped template's tracks imported first, read from the source tree as the panel hands them.
void withShippedTemplate(SingleAAFRun& run) {
    run.road.standIn.host().withSessions([](standin::SessionStore& store) { store.filesOnDisk = true; });
    const std::string resources = std::string(build::sourceDir) + "/Kadro2PanelUI/Resources/Norvi_Template.";
    run.job.templatePath = resources + "ptx";
    const auto catalogue = parseJsonText(ScratchFolder::contents(resources + "json"));
    run.job.templateTracks = decode<std::vector<TemplateTrack>>(catalogue.at("tracks"));
    for (const auto& t : run.job.templateTracks)
        run.job.templateTrackNames.push_back(t.name);
}

// The host refuses the AAF's import after the template's tracks landed (its material staged to land 20
// minutes early): the job removes what it made, the template's folders and auxiliary track with its empty
// tracks, and makes no marker.
TEST(JobEndingEarly, AnImportRefusedAfterTheTemplateLeavesTheSessionAsItWas) {
    SingleAAFRun run(PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(24)), {24}, "00:50:00:00");
    withShippedTemplate(run);
    run.road.standIn.host().stage(ptsl::CId_Import,
                                  {.kind = standin::StagedFault::Kind::landedOff, .samples = -20 * 60 * 48000}, 2);
    const auto outcome = run.run();
    EXPECT_EQ(row(outcome, "preparingTracks").state, StepState::completed);
    const auto& importing = row(outcome, "importing");
    EXPECT_EQ(importing.state, StepState::failed);
    EXPECT_NE(importing.message.value_or("").find("would land before the session start"), std::string::npos)
        << importing.message.value_or("");
    EXPECT_NE(run.daemon.logText().find("[Template] Template imported into the empty session"), std::string::npos)
        << "the template landed first";
    const auto session = run.road.session();
    std::vector<std::string> left;
    for (const auto& track : session.tracks)
        left.push_back(track.name);
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
    EXPECT_TRUE(session.memoryLocations.empty()) << session.memoryLocations.front().name;
    EXPECT_TRUE(outcome.warningDetails.empty()) << ::testing::PrintToString(outcome.warnings());
    EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
}

// A session holding the template's folders empty and its auxiliary track (what an earlier job left): the
// template's folders take the empty ones' place, nothing keeps a temporary name, and the routed tracks move
// onto the template's tracks.
TEST(JobEndingEarly, EmptyTemplateFoldersInTheSessionGiveWayToTheTemplates) {
    SingleAAFRun run(PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(25)), {25}, "00:50:00:00");
    withShippedTemplate(run);
    run.road.standIn.host().withSessions([](standin::SessionStore& store) {
        auto& session = store.require();
        for (const auto* folder : {"DX", "FX", "MX"})
            session.addTrack({.name = folder, .kind = standin::StandInTrack::Kind::basicFolder,
                              .format = standin::StandInTrack::Format::none});
        session.addTrack({.name = "Reverb", .kind = standin::StandInTrack::Kind::aux,
                          .format = standin::StandInTrack::Format::stereo});
    });
    const auto outcome = run.run();
    for (const auto& step : outcome.progress.steps)
        EXPECT_EQ(step.state, StepState::completed) << step.id << ": " << step.message.value_or("");
    EXPECT_TRUE(outcome.warnings().empty()) << ::testing::PrintToString(outcome.warnings());
    const auto session = run.road.session();
    std::map<std::string, int> named;
    for (const auto& track : session.tracks) {
        ++named[track.name];
        EXPECT_FALSE(track.name.ends_with("-zk")) << track.name;
    }
    for (const auto* kept : {"DX", "FX", "MX", "Reverb"})
        EXPECT_EQ(named[kept], 1) << kept;
    const auto* other = session.track("Other Dx");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->parent, "DX");
    EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
}

// The same AAF, its timecode slot counting samples as a sample-based editor writes it, with its start
// mapped to the session's: the material lands at the session start and the AAF's marker with it.
TEST(JobEndingEarly, AMappedStartLandsTheAAFAndItsMarkerAtTheSessionStart) {
    auto scenario = PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(24));
    scenario.timecodeSlotRate = std::pair{48000, 1};
    SingleAAFRun run(scenario, {24, true}, "01:00:00:00");
    ASSERT_EQ(run.job.edited.startTimecode, "01:00:00:00") << "the daemon's read of a start in samples";
    run.job.sessionData.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
    run.job.sessionData.mappedStartTimecode = "01:00:00:00";
    const auto outcome = run.run();
    const auto& importing = row(outcome, "importing");
    EXPECT_EQ(importing.state, StepState::completed) << importing.message.value_or("");
    const auto session = run.road.session();
    ASSERT_FALSE(session.clips.empty());
    const auto first = std::min_element(session.clips.begin(), session.clips.end(),
                                        [](const auto& a, const auto& b) { return a.start < b.start; });
    std::int64_t earliest = INT64_MAX;
    for (const auto& track : scenario.tracks)
        for (const auto& clip : track.clips) earliest = std::min(earliest, clip.start);
    EXPECT_EQ(first->start, earliest) << "samples from the session start";
    const auto marker = std::find_if(session.memoryLocations.begin(), session.memoryLocations.end(),
                                     [&](const auto& m) { return m.name == run.aaf.stem().string(); });
    ASSERT_NE(marker, session.memoryLocations.end()) << "no marker named after the AAF";
    EXPECT_EQ(marker->start, 0);
    // The later clips, laid at their real-time offsets, were put on the session's frames and the job says so.
    ASSERT_EQ(outcome.warnings().size(), 1u) << ::testing::PrintToString(outcome.warnings());
    EXPECT_THAT(outcome.warnings()[0], ::testing::StartsWith("Map start timecode: "));
    EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
}

struct MappingCase {
    const char* label;
    SessionData::TimecodeMapping mapping;
    std::string mappedStart;
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.label; }

class MarkersUnderMapping : public ::testing::TestWithParam<MappingCase> {};

// The AAF at 01:00:00:00 into a session from 00:50:00:00, its start moved by the timecode mapping: its
// marker sits on the first clip and each comment marker its own frames after it, as the clips lie.
TEST_P(MarkersUnderMapping, FollowTheClips) {
    const auto& c = GetParam();
    const auto scenario = PipelineFixtures::commentMarkers(FixtureFrameRate::ndf(25));
    SingleAAFRun run(scenario, {25}, "00:50:00:00");
    run.job.sessionData.timecodeMapping = c.mapping;
    run.job.sessionData.mappedStartTimecode = c.mappedStart;
    // The AAF's comment markers, as the panel hands them with the project.
    for (const auto& marker : scenario.markers)
        run.job.edited.markers.push_back({marker.comment, marker.frame * 48000 / 25, {"CommentMarker"}});
    const auto outcome = run.run();
    EXPECT_EQ(row(outcome, "importing").state, StepState::completed) << row(outcome, "importing").message.value_or("");
    const auto session = run.road.session();
    ASSERT_FALSE(session.clips.empty());
    const auto first = std::min_element(session.clips.begin(), session.clips.end(),
                                        [](const auto& a, const auto& b) { return a.start < b.start; })->start;
    EXPECT_EQ(first, standin::TimelinePosition::labelSamples(c.mappedStart, 48000, {25}) -
                         standin::TimelinePosition::labelSamples("00:50:00:00", 48000, {25}));
    const auto at = [&](const std::string& name) -> std::optional<std::int64_t> {
        for (const auto& m : session.memoryLocations)
            if (m.name == name) return m.start;
        return std::nullopt;
    };
    EXPECT_EQ(at(run.aaf.stem().string()), first) << "the AAF's own marker";
    for (const auto& marker : scenario.markers)
        EXPECT_EQ(at(marker.comment), first + marker.frame * 48000 / 25) << marker.comment;
    EXPECT_TRUE(outcome.warnings().empty()) << ::testing::PrintToString(outcome.warnings());
    EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(
    StartMoved, MarkersUnderMapping,
    ::testing::Values(MappingCase{"RelativeValues", SessionData::TimecodeMapping::maintainRelative, "00:50:00:00"},
                      MappingCase{"MappedStart", SessionData::TimecodeMapping::mapStartTimecode, "00:55:00:00"}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.label); });

TEST(ImportedClips, AClipTheHostLeftOutIsNamedInAWarning) {
    SingleAAFRun run(PipelineFixtures::dialogFXOld(), {25}, "00:00:00:00");
    standin::StagedFault fault;
    fault.kind = standin::StagedFault::Kind::clipLeftOut;
    fault.clip = "door";
    run.road.standIn.host().stage(ptsl::CId_Import, fault);
    const auto outcome = run.run();
    EXPECT_EQ(row(outcome, "importing").state, StepState::completed);
    ASSERT_EQ(outcome.warningDetails.size(), 1u) << ::testing::PrintToString(outcome.warnings());
    const auto& warning = outcome.warningDetails.front();
    EXPECT_TRUE(warning.message.starts_with("1 clip(s) of the AAF are not in the session after the import: "))
        << warning.message;
    ASSERT_EQ(warning.items.size(), 1u);
    EXPECT_EQ(warning.items.front().track, "FX");
    EXPECT_EQ(warning.items.front().timecode, "01:00:02:00");
    EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
}

// The pipeline fixture with its "Dialog" named "DX": "DX", "FX" and "Old".
morvane::fixtures::FixtureScenario withDX() {
    auto s = PipelineFixtures::dialogFXOld();
    s.tracks[0].name = "DX";
    return s;
}

std::vector<std::string> sortedTrackNames(const standin::StandInSession& session) {
    std::vector<std::string> names;
    for (const auto& track : session.tracks) names.push_back(track.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The session's tracks after the job bear the names the panel shows for the job's tracks: the naming
// style over the classified project's names (here category names), side suffixes as they are.
TEST(SessionTrackNames, TheJobsTracksBearTheNamesThePanelShows) {
    for (const auto style : {ImportSettings::NamingStyle::titleCasing, ImportSettings::NamingStyle::lowercase}) {
        SCOPED_TRACE(std::string(enumText(style)));
        ImportSettings settings;
        settings.namingStyle = style;
        SingleAAFRun run(withDX(), {25}, "00:00:00:00", settings);
        const auto outcome = run.run();
        for (const auto& step : outcome.progress.steps)
            EXPECT_NE(step.state, StepState::failed) << step.id << ": " << step.message.value_or("");
        std::vector<std::string> projectNames;
        for (const auto& track : run.job.edited.tracks) projectNames.push_back(track.name);
        auto shown = StyledTrackNames::of(projectNames, style);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(sortedTrackNames(run.road.session()), shown) << ::testing::PrintToString(projectNames);
        EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
    }
}

// An AAF track whose name the session holds arrives under its collision name; renamed by the plan it
// lands under its planned name, the one the panel shows, else it keeps the collision name, which the
// naming style cases like any name the import writes. The user's own track is left as it is.
TEST(SessionTrackNames, ATrackNamedLikeTheSessionsKeepsItsCollisionNameInTheStyle) {
    using Renaming = ImportSettings::TrackRenaming;
    struct Case {
        Renaming renaming;
        std::vector<std::string> expected;
        std::string dialogue; // the track the AAF's "DX" lands on
    };
    const std::vector<Case> cases = {
        {Renaming::renameAll, {"DX", "Hard Effects", "Sfx 1", "Sync Dialogue 1"}, "Sync Dialogue 1"},
        {Renaming::keepOriginalNames, {"DX", "Dx (imported)", "Fx", "Old"}, "Dx (imported)"},
    };
    for (const auto& [renaming, expected, dialogue] : cases) {
        SCOPED_TRACE(std::string(enumText(renaming)));
        ImportSettings settings;
        settings.trackRenaming = renaming;
        SingleAAFRun run(withDX(), {25}, "00:00:00:00", settings);
        run.road.standIn.host().withSessions([](standin::SessionStore& store) {
            standin::StandInTrack dx;
            dx.name = "DX";
            store.require().addTrack(dx);
        });
        const auto outcome = run.run();
        EXPECT_EQ(row(outcome, "importing").state, StepState::completed);
        const auto session = run.road.session();
        EXPECT_EQ(sortedTrackNames(session), expected);
        const auto clips = clipsPerTrack(session);
        EXPECT_FALSE(clips.contains("DX")) << "the user's track gets none of the AAF's clips";
        EXPECT_EQ(clips.contains(dialogue) ? clips.at(dialogue) : 0u, 2u);
        EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
    }
}

std::vector<fs::path> copiesBeside(const fs::path& aaf) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(aaf.parent_path()))
        if (entry.path().filename().string().find(".kadro-") != std::string::npos) out.push_back(entry.path());
    return out;
}

// A session track named like one of the AAF's makes the job import a renamed copy written beside the AAF.
TEST(JobEndingEarly, ACopyAKilledDaemonLeftBesideTheAAFGoesWhenItRunsAgain) {
    SingleAAFRun run(PipelineFixtures::dialogFXOld(), {25}, "00:00:00:00");
    run.road.standIn.host().withSessions([](standin::SessionStore& store) {
        standin::StandInTrack fx;
        fx.name = "FX";
        store.require().addTrack(fx);
    });
    const fs::path bystander = run.aaf.parent_path() / "Notes.kadro-0000ABCD.aaf"; // not the daemon's
    std::ofstream(bystander) << "kept";
    ImportHold hold(run.road.standIn.host());
    run.client->command(KadroCommand::runJob, 4, run.job);
    ASSERT_TRUE(hold.waitUntilReached());
    ASSERT_EQ(copiesBeside(run.aaf).size(), 2u) << "no renamed copy beside the AAF";
    run.daemon.signal(SIGKILL);
    (void)run.daemon.exitStatus();
    hold.release();

    auto again = run.daemon.start(30s);
    ASSERT_NE(again, nullptr);
    again->handshake();
    EXPECT_EQ(copiesBeside(run.aaf), std::vector<fs::path>{bystander});
    EXPECT_EQ(run.daemon.shutDown(*again), 0) << run.daemon.systemLogEnd();
}

std::vector<std::string> cutJobTrackNames(const PanelCutJobReply& reply) {
    std::vector<std::string> out;
    for (const auto& track : reply.left)
        out.push_back(track.name);
    std::sort(out.begin(), out.end());
    return out;
}

// The daemon started again and the job it tells of as cut off; no job when it tells of none or of several.
struct Restarted {
    std::unique_ptr<quillon::testing::PanelTestClient> client;
    std::optional<JobJournal> cut;
    int nextID = 6;

    explicit Restarted(SingleAAFRun& run) : client(run.daemon.start(60s)) {
        if (!client) return;
        client->handshake();
        client->command(KadroCommand::jobStatus, 5, PanelEmpty{});
        auto jobs = client->answer(5).value<PanelJobStatus>().cutJobs;
        if (jobs.size() == 1) cut = std::move(jobs.front());
    }
    template <class T> quillon::testing::PanelTestClient::Answer request(KadroCommand command, const T& value) {
        const int id = nextID++;
        client->command(command, id, value);
        return client->answer(id);
    }
    PanelCutJobReply settle(PanelCutJobRequest::Action action) {
        return request(KadroCommand::cutJob, PanelCutJobRequest{cut->jobID, action}).value<PanelCutJobReply>();
    }
    // The jobs the daemon still tells of as cut off.
    std::vector<JobJournal> cutJobs() {
        return request(KadroCommand::jobStatus, PanelEmpty{}).value<PanelJobStatus>().cutJobs;
    }
};

// A track of the user's own in the stand-in's session, there before the job.
void addUserTrack(SingleAAFRun& run, const std::string& name) {
    run.road.standIn.host().withSessions([&](standin::SessionStore& store) {
        standin::StandInTrack mine;
        mine.name = name;
        store.require().addTrack(mine);
    });
}

// The daemon killed while the AAF's tracks land: the next one names the cut-off job and its step, refuses
// a new job into that session, shows the tracks the job left (never the user's) and removes exactly those;
// then the next job runs.
TEST(JobEndingEarly, AJobAKilledDaemonCutOffIsToldOfAndWhatItLeftRemoved) {
    using Action = PanelCutJobRequest::Action;
    SingleAAFRun run(PipelineFixtures::dialogFXOld(), {25}, "00:00:00:00");
    addUserTrack(run, "Mine");
    ImportHold hold(run.road.standIn.host());
    run.client->command(KadroCommand::runJob, 4, run.job);
    ASSERT_TRUE(hold.waitUntilReached());
    run.daemon.signal(SIGKILL);
    (void)run.daemon.exitStatus();
    hold.release();
    auto debris = sortedTrackNames(run.road.session());
    std::erase(debris, "Mine");
    ASSERT_FALSE(debris.empty()) << "the import landed no track";

    Restarted again(run);
    ASSERT_NE(again.client, nullptr);
    ASSERT_TRUE(again.cut.has_value()) << "no single cut-off job";
    const auto& cut = *again.cut;
    EXPECT_EQ(cut.jobID, run.job.id);
    EXPECT_EQ(cut.cutStep(), "Importing");
    EXPECT_EQ(cut.session.name, "Reel");

    ImportJob next = run.job;
    next.id = Uuid::random();
    const auto refused = again.request(KadroCommand::runJob, next);
    ASSERT_TRUE(refused.error.has_value()) << "a new job stacked on the cut one";
    EXPECT_EQ(refused.error->code(), "cutJobPending");
    EXPECT_NE(refused.error->message().find("\u201CImporting\u201D"), std::string::npos) << refused.error->message();

    const auto seen = again.settle(Action::look);
    EXPECT_EQ(cutJobTrackNames(seen), debris);
    EXPECT_TRUE(std::any_of(seen.left.begin(), seen.left.end(), [](const auto& t) { return t.clips > 0; }));
    EXPECT_FALSE(seen.settled);

    const auto removed = again.settle(Action::remove);
    EXPECT_TRUE(removed.settled);
    EXPECT_TRUE(removed.left.empty());
    auto removedNames = removed.removed;
    std::sort(removedNames.begin(), removedNames.end());
    EXPECT_EQ(removedNames, debris);
    EXPECT_EQ(sortedTrackNames(run.road.session()), std::vector<std::string>{"Mine"});

    EXPECT_TRUE(again.cutJobs().empty());
    const auto outcome = again.request(KadroCommand::runJob, next).value<ImportOutcome>();
    EXPECT_EQ(row(outcome, "importing").state, StepState::completed);
    EXPECT_EQ(run.daemon.shutDown(*again.client), 0) << run.daemon.systemLogEnd();
}

// Whether the stand-in's session showed a track named `suffix` at its end within 60 s; the daemon is killed
// the moment it does.
bool killedOnTrack(SingleAAFRun& run, const std::string& suffix) {
    for (int i = 0; i < 30000; ++i) {
        const auto names = sortedTrackNames(run.road.session());
        if (std::any_of(names.begin(), names.end(), [&](const auto& n) { return n.ends_with(suffix); })) {
            run.daemon.signal(SIGKILL);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The daemon killed while it combines a pair: the merge track beside its monos goes with the rest the job
// made, once the panel asks; keeping instead forgets the job and leaves the session as it is.
TEST(JobEndingEarly, AStereoMergeAKilledDaemonLeftGoesWithTheJobsOtherTracks) {
    using Action = PanelCutJobRequest::Action;
    for (const auto action : {Action::remove, Action::keep}) {
        SCOPED_TRACE(std::string(enumText(action)));
        SingleAAFRun run(PipelineFixtures::stereoPairs(), {25}, "00:00:00:00");
        addUserTrack(run, "Mine");
        run.client->command(KadroCommand::runJob, 4, run.job);
        ASSERT_TRUE(killedOnTrack(run, "_stereo_merge")) << run.daemon.systemLogEnd();
        (void)run.daemon.exitStatus();
        const auto debris = sortedTrackNames(run.road.session());

        Restarted again(run);
        ASSERT_NE(again.client, nullptr);
        ASSERT_TRUE(again.cut.has_value()) << "no single cut-off job";
        const auto& cut = *again.cut;
        EXPECT_EQ(cut.cutStep(), "Combining stereo");
        EXPECT_TRUE(std::any_of(cut.made.begin(), cut.made.end(), [](const auto& n) { return n.ends_with("_stereo_merge"); }))
            << ::testing::PrintToString(cut.made);

        const auto settled = again.settle(action);
        EXPECT_TRUE(settled.settled);
        const auto expected = action == Action::remove ? std::vector<std::string>{"Mine"} : debris;
        EXPECT_EQ(sortedTrackNames(run.road.session()), expected);
        EXPECT_TRUE(again.cutJobs().empty());
        EXPECT_EQ(run.daemon.shutDown(*again.client), 0) << run.daemon.systemLogEnd();
    }
}

// The daemon killed while the template's tracks land, or later while the AAF's do: Remove deletes the
// template's folders and auxiliary track with the job's other tracks, except a folder the user has put a
// track of theirs into since, which stays with that track.
TEST(JobEndingEarly, TheTemplateAKilledDaemonBroughtInGoesSaveAFolderHoldingTheUsers) {
    using Action = PanelCutJobRequest::Action;
    for (const int passing : {0, 1}) {
        SCOPED_TRACE(passing == 0 ? "killed in the template's import" : "killed in the AAF's import");
        SingleAAFRun run(PipelineFixtures::dialogFXOld(), {25}, "00:00:00:00");
        withShippedTemplate(run);
        addUserTrack(run, "Mine");
        ImportHold hold(run.road.standIn.host(), passing);
        run.client->command(KadroCommand::runJob, 4, run.job);
        ASSERT_TRUE(hold.waitUntilReached());
        run.daemon.signal(SIGKILL);
        (void)run.daemon.exitStatus();
        hold.release();
        const auto landed = sortedTrackNames(run.road.session());
        for (const auto* templates : {"DX", "FX", "MX", "Reverb"})
            ASSERT_TRUE(std::find(landed.begin(), landed.end(), templates) != landed.end()) << templates;
        run.road.standIn.host().withSessions([](standin::SessionStore& store) {
            store.require().track("Mine")->parent = "FX";
        });

        Restarted again(run);
        ASSERT_NE(again.client, nullptr);
        ASSERT_TRUE(again.cut.has_value()) << "no single cut-off job";
        const auto removed = again.settle(Action::remove);
        EXPECT_TRUE(removed.settled);
        const auto left = run.road.session();
        EXPECT_EQ(sortedTrackNames(left), (std::vector<std::string>{"FX", "Mine"}));
        const auto* mine = left.track("Mine");
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->parent, "FX");
        EXPECT_TRUE(again.cutJobs().empty());
        EXPECT_EQ(run.daemon.shutDown(*again.client), 0) << run.daemon.systemLogEnd();
    }
}

// The session's own auxiliary track, named like the template's, set aside as "Reverb-zk" and not renamed
// back (the host refuses), then the AAF's import refused: the job ending at that failure gives the user's
// track its name back instead of deleting it with the job's tracks.
TEST(JobEndingEarly, AUserTrackTheJobRenamedGetsItsNameBackWhenTheJobFails) {
    SingleAAFRun run(PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(25)), {25}, "00:50:00:00");
    withShippedTemplate(run);
    run.road.standIn.host().withSessions([](standin::SessionStore& store) {
        store.require().addTrack({.name = "Reverb", .kind = standin::StandInTrack::Kind::aux,
                                  .format = standin::StandInTrack::Format::stereo});
    });
    auto& host = run.road.standIn.host();
    host.stage(ptsl::CId_RenameTargetTrack, {.kind = standin::StagedFault::Kind::failWithoutActing}, 2);
    host.stage(ptsl::CId_Import, {.kind = standin::StagedFault::Kind::landedOff, .samples = -20 * 60 * 48000}, 2);
    const auto outcome = run.run();
    EXPECT_EQ(row(outcome, "importing").state, StepState::failed);
    EXPECT_NE(run.daemon.logText().find("Could not rename \"Reverb-zk\" back"), std::string::npos)
        << "the set-aside track kept its temporary name";
    const auto session = run.road.session();
    EXPECT_EQ(sortedTrackNames(session), std::vector<std::string>{"Reverb"});
    const auto* reverb = session.track("Reverb");
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->kind, standin::StandInTrack::Kind::aux);
    EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
}

} // namespace
} // namespace kadro::testing

namespace kadro::testing {
namespace {

// The tracks the stand-in's session shows `clip` on, first channel only.
std::vector<std::string> tracksHolding(const standin::StandInSession& session, const std::string& clip) {
    std::vector<std::string> out;
    for (const auto& c : session.clips)
        if (c.channel == 1 && c.name.find(clip) != std::string::npos) out.push_back(c.track);
    std::sort(out.begin(), out.end());
    return out;
}

// Holds the first call of `command` until released; whether it was reached within 60 s.
struct CommandHold {
    std::shared_ptr<std::atomic<bool>> reached = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
    CommandHold() = default;
    CommandHold(standin::StandInHost& host, ptsl::CommandId command) {
        standin::ScriptedReply held;
        held.hostAnswers = false;
        held.holdUntil = [reached = reached, released = released] {
            reached->store(true);
            return released->load();
        };
        host.script(command, held);
    }
    bool waitUntilReached() const {
        for (int i = 0; i < 6000 && !reached->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return reached->load();
    }
};

// The job moves the Dialog track's second take onto FX, a lone clip spotted there by its id.
void moveSecondTakeOntoFX(ImportJob& job) {
    auto& dialog = job.edited.tracks[0].clips;
    job.edited.tracks[1].clips.push_back(dialog.back());
    dialog.pop_back();
}

// Kills the daemon while `hold` holds its call, then lets the stand-in answer.
void killDuring(SingleAAFRun& run, const CommandHold& hold) {
    run.daemon.signal(SIGKILL);
    (void)run.daemon.exitStatus();
    hold.released->store(true);
}

// The daemon killed between the move's spot and its cut: the next one names the clip on two tracks, and
// Keep leaves it on the track the plan put it on alone.
TEST(JobEndingEarly, AClipAKilledDaemonLeftOnTwoTracksIsNamedAndKeptWhereThePlanPutIt) {
    using Action = PanelCutJobRequest::Action;
    SingleAAFRun run(PipelineFixtures::dialogFXOld(), {25}, "00:00:00:00");
    moveSecondTakeOntoFX(run.job);
    CommandHold hold(run.road.standIn.host(), ptsl::CId_Cut);
    run.client->command(KadroCommand::runJob, 4, run.job);
    ASSERT_TRUE(hold.waitUntilReached()) << run.daemon.systemLogEnd();
    killDuring(run, hold);
    const auto doubled = tracksHolding(run.road.session(), "dlg_take2");
    ASSERT_EQ(doubled.size(), 2u) << "the spot did not leave the take on two tracks: " << ::testing::PrintToString(doubled);

    Restarted again(run);
    ASSERT_NE(again.client, nullptr);
    ASSERT_TRUE(again.cut.has_value());
    const auto seen = again.settle(Action::look);
    ASSERT_EQ(seen.doubled.size(), 1u) << run.daemon.systemLogEnd();
    const auto& twice = seen.doubled.front();
    EXPECT_NE(twice.clip.find("dlg_take2"), std::string::npos) << twice.clip;
    EXPECT_EQ((std::vector<std::string>{std::min(twice.planned, twice.other), std::max(twice.planned, twice.other)}), doubled);

    EXPECT_TRUE(again.settle(Action::keep).settled);
    EXPECT_EQ(tracksHolding(run.road.session(), "dlg_take2"), std::vector<std::string>{twice.planned});
    again.client->command(KadroCommand::jobStatus, 8, PanelEmpty{});
    EXPECT_TRUE(again.client->answer(8).value<PanelJobStatus>().cutJobs.empty());

    // The next job runs and counts every clip where it lies.
    ImportJob next = run.job;
    next.id = Uuid::random();
    again.client->command(KadroCommand::runJob, 9, next);
    const auto outcome = again.client->answer(9).value<ImportOutcome>();
    for (const auto& step : outcome.progress.steps)
        EXPECT_NE(step.state, StepState::failed) << step.id << ": " << step.message.value_or("");
    for (const auto& warning : outcome.warnings()) EXPECT_EQ(warning.find("lost"), std::string::npos) << warning;
    EXPECT_EQ(run.daemon.shutDown(*again.client), 0) << run.daemon.systemLogEnd();
}

// Whether a template copy holds clips in the stand-in's session.
bool aCopyHoldsClips(const standin::StandInSession& session) {
    const auto holding = clipsPerTrack(session);
    return std::any_of(holding.begin(), holding.end(),
                       [](const auto& t) { return t.first.find(".dup") != std::string::npos && t.second > 0; });
}

// The daemon killed while `hold` (set up on the run's host) holds a call of the routing onto template copies:
// Keep gives every copy holding a track's clips that track's name, and no copy keeps its own.
void expectKeepNamesEachCopyAfterItsTrack(const std::function<CommandHold(SingleAAFRun&)>& holdIn) {
    using Action = PanelCutJobRequest::Action;
    SingleAAFRun run(PipelineFixtures::dialogFXOld(), {25}, "00:00:00:00");
    withShippedTemplate(run);
    const auto hold = holdIn(run);
    run.client->command(KadroCommand::runJob, 4, run.job);
    ASSERT_TRUE(hold.waitUntilReached()) << run.daemon.systemLogEnd();
    killDuring(run, hold);
    const auto holding = clipsPerTrack(run.road.session());
    const auto copies = std::count_if(holding.begin(), holding.end(),
                                      [](const auto& t) { return t.first.find(".dup") != std::string::npos && t.second > 0; });
    ASSERT_GT(copies, 0) << "no template copy holds clips: " << ::testing::PrintToString(holding);

    Restarted again(run);
    ASSERT_NE(again.client, nullptr);
    ASSERT_TRUE(again.cut.has_value());
    const auto seen = again.settle(Action::look);
    EXPECT_EQ(seen.copies.size(), static_cast<std::size_t>(copies)) << ::testing::PrintToString(holding);
    EXPECT_TRUE(again.settle(Action::keep).settled);
    const auto after = clipsPerTrack(run.road.session());
    for (const auto& copy : seen.copies) {
        EXPECT_FALSE(after.contains(copy.from)) << copy.from << " kept its copy name";
        EXPECT_EQ(after.contains(copy.to) ? after.at(copy.to) : 0u, holding.at(copy.from)) << copy.to;
    }
    EXPECT_FALSE(aCopyHoldsClips(run.road.session())) << ::testing::PrintToString(after);
    EXPECT_EQ(run.daemon.shutDown(*again.client), 0) << run.daemon.systemLogEnd();
}

// The daemon killed once the routing deleted the tracks whose clips it moved onto template copies, before it
// named the copies.
TEST(JobEndingEarly, KeepAfterARoutingCutNamesEachCopyAfterItsTrack) {
    expectKeepNamesEachCopyAfterItsTrack([](SingleAAFRun& run) {
        // Each deletion is done as the host does it; the answer to the first after which a copy holds clips is held.
        CommandHold hold;
        auto& host = run.road.standIn.host();
        for (int i = 0; i < 30; ++i) {
            standin::ScriptedReply own;
            own.hostAnswers = true;
            own.holdUntil = [&run, reached = hold.reached, released = hold.released] {
                if (!reached->load() && aCopyHoldsClips(run.road.session())) reached->store(true);
                return !reached->load() || released->load();
            };
            host.script(ptsl::CId_DeleteTracks, own);
        }
        return hold;
    });
}

// The daemon killed after the host pasted the clips onto the copies but before the paste's answer reached
// it: the copies, and the emptied tracks beside them, once stayed after Keep.
TEST(JobEndingEarly, KeepAfterAPasteWhoseAnswerWasCutOffNamesEachCopyAfterItsTrack) {
    expectKeepNamesEachCopyAfterItsTrack([](SingleAAFRun& run) {
        CommandHold hold;
        standin::ScriptedReply pasted;
        pasted.hostAnswers = true;
        pasted.holdUntil = [reached = hold.reached, released = hold.released] {
            reached->store(true);
            return released->load();
        };
        run.road.standIn.host().script(ptsl::CId_Paste, pasted);
        return hold;
    });
}

// What a lost workstation must never show the user: its client's transport text and the steps' own names.
const std::vector<std::string> internalWords = {"failed to connect", "Socket closed", "UNKNOWN", "ipv4:",
                                                "CheckFirstClip", "TemplateAtTop", "ResolveNameConflicts",
                                                "PrepareTracks", "ImportAAF", "ApplyMovements", "MatchTemplate",
                                                "CombineStereo", "ColorAndNameTracks"};

struct LostCase {
    const char* label;
    ptsl::CommandId held;
    bool withTemplate;
    const char* during; // the step the warning names
};

void PrintTo(const LostCase& c, std::ostream* os) { *os << c.label; }

class LostWorkstation : public ::testing::TestWithParam<LostCase> {};

// The stand-in stopped while a call of the job waits: the job ends with one warning in the user's words
// that names what the job made, and its journal stays as a cut job to settle once the stand-in is back;
// then the next job runs.
TEST_P(LostWorkstation, IsToldInTheUsersWordsWithACutJob) {
    const auto& c = GetParam();
    SingleAAFRun run(PipelineFixtures::dialogFXOld(), {25}, "00:00:00:00");
    if (c.withTemplate) withShippedTemplate(run);
    moveSecondTakeOntoFX(run.job);
    CommandHold hold(run.road.standIn.host(), c.held);
    const auto port = run.road.standIn.port();
    run.client->command(KadroCommand::runJob, 4, run.job);
    ASSERT_TRUE(hold.waitUntilReached()) << run.daemon.systemLogEnd();
    std::thread stopping([&] { run.road.standIn.stop(); });
    std::this_thread::sleep_for(200ms);
    hold.released->store(true);
    stopping.join();
    const auto outcome = run.client->answer(4).value<ImportOutcome>();

    ASSERT_EQ(outcome.warningDetails.size(), 1u) << ::testing::PrintToString(outcome.warnings());
    const auto& warning = outcome.warningDetails.front().message;
    RecordProperty("warning", warning);
    EXPECT_TRUE(warning.starts_with(std::string("Pro Tools stopped answering during \u201C") + c.during + "\u201D"))
        << warning;
    for (const auto& word : internalWords)
        EXPECT_EQ(warning.find(word), std::string::npos) << word << " in: " << warning;
    for (const auto& step : outcome.progress.steps)
        for (const auto& word : internalWords)
            EXPECT_EQ(step.message.value_or("").find(word), std::string::npos) << step.id << ": " << *step.message;
    run.client->command(KadroCommand::jobStatus, 5, PanelEmpty{});
    const auto status = run.client->answer(5).value<PanelJobStatus>();
    ASSERT_EQ(status.cutJobs.size(), 1u) << "no cut-job record";
    EXPECT_TRUE(status.cutJobs.front().lostProTools);
    for (const auto& made : status.cutJobs.front().made)
        EXPECT_NE(warning.find("\u201C" + made + "\u201D"), std::string::npos) << made << " unnamed in: " << warning;

    // Back on the same port: a new job into the session waits for the cut job, whose removal leaves the
    // session as it was, and then runs.
    run.road.standIn.start(port);
    ImportJob next = run.job;
    next.id = Uuid::random();
    run.client->command(KadroCommand::runJob, 6, next);
    const auto refused = run.client->answer(6);
    ASSERT_TRUE(refused.error.has_value()) << "a new job stacked on the cut one";
    EXPECT_EQ(refused.error->code(), "cutJobPending");
    // Asked again, as the panel lets the user, until the daemon's connection is back.
    std::optional<PanelCutJobReply> removed;
    std::string refusal;
    for (int id = 7; id < 47 && !removed; ++id) {
        run.client->command(KadroCommand::cutJob, id,
                            PanelCutJobRequest{status.cutJobs.front().jobID, PanelCutJobRequest::Action::remove});
        const auto answer = run.client->answer(id);
        if (!answer.error) {
            removed = answer.value<PanelCutJobReply>();
        } else {
            refusal = answer.error->message();
            std::this_thread::sleep_for(500ms);
        }
    }
    ASSERT_TRUE(removed.has_value()) << refusal;
    EXPECT_TRUE(removed->settled);
    EXPECT_TRUE(run.road.session().tracks.empty()) << ::testing::PrintToString(sortedTrackNames(run.road.session()));
    run.client->command(KadroCommand::runJob, 50, next);
    const auto again = run.client->answer(50).value<ImportOutcome>();
    for (const auto& step : again.progress.steps)
        EXPECT_EQ(step.state, StepState::completed) << step.id << ": " << step.message.value_or("");
    EXPECT_EQ(run.daemon.shutDown(*run.client), 0) << run.daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(
    AtEachStep, LostWorkstation,
    ::testing::Values(LostCase{"Importing", ptsl::CId_Import, false, "Importing"},
                      LostCase{"TemplateImport", ptsl::CId_Import, true, "Preparing tracks"},
                      LostCase{"Spotting", ptsl::CId_SpotClipsByID, false, "Applying movements"},
                      LostCase{"Moving", ptsl::CId_Cut, false, "Applying movements"},
                      LostCase{"Routing", ptsl::CId_Paste, true, "Combining stereo"},
                      LostCase{"Renaming", ptsl::CId_RenameTargetTrack, true, "Applying movements"}),
    [](const ::testing::TestParamInfo<LostCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace kadro::testing
