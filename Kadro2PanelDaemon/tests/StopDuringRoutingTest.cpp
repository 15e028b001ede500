// A job stopped while it routes its tracks onto copies of a template track, run by the daemon program over
// the stand-in: every track ends under its own name, either as the template's copy that received its
// clips or as imported, never under a copy's temporary name and never emptied; the job says once that it
// was stopped and what it left, in a short list, with no failure of its own. The template's tracks the job
// brought in stay as the template made them, empty ones too. A stop that comes while a move selects its
// track, before its cut, abandons that move: the track stays as imported.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadOpening.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"

#include "KadroApp/Pipeline/Template/TemplateTrackMatcher.h"

#include "StandIns/ProTools/Fixtures/TemplateFixtures.h"
#include "StandIns/ProTools/Host/ReceivedRequest.h"
#include "StandIns/ProTools/Host/ScriptedReply.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include "NorviQuillonKit/QuillonWire/PanelCodec.h"

#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Jobs/JobProgress.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

namespace kadro::testing {
namespace {

using standin::StandInTrack;
using standin::TemplateTrackNode;

const ProToolsSessionIdentity routingReel{"Routing Reel", "/Sessions/Routing Reel/Routing Reel.ptx"};
constexpr const char* routingTemplatePath = "/Templates/Routing_template.ptx";
constexpr std::size_t clipsPerRoutedTrack = 4;

// The routing copies "Sync Dialogue"; the template's other tracks stay empty.
const std::vector<TemplateTrackNode> routingTree{
    TemplateTrackNode::folder("DX", {TemplateTrackNode::audio("Other Dx"), TemplateTrackNode::audio("Sync Dialogue"),
                                     TemplateTrackNode::audio("Studio Speech")}),
    TemplateTrackNode::folder("FX", {TemplateTrackNode::audio("Ambience", StandInTrack::Format::stereo)}),
    {"Reverb", StandInTrack::Kind::aux, StandInTrack::Format::stereo, {}}};

// The template's tracks, each in a colour of its own.
standin::StandInSession routingTemplate() {
    auto session = standin::TemplateFixtures::session("Routing_template", routingTree);
    for (std::size_t i = 0; i < session.tracks.size(); ++i)
        session.tracks[i].colorIndex = static_cast<std::int64_t>(3 + 2 * i);
    return session;
}

// Tracks "Dialog 1" ... of a few short clips each, at 25 fps from 01:00:00:00.
morvane::fixtures::FixtureScenario routedScenario(int routedTracks) {
    morvane::fixtures::FixtureScenario s;
    s.name = "Routed";
    for (int t = 1; t <= routedTracks; ++t) {
        morvane::fixtures::ScenarioTrack track{"Dialog " + std::to_string(t), {}};
        for (std::size_t i = 0; i < clipsPerRoutedTrack; ++i) {
            morvane::fixtures::ScenarioClip clip;
            clip.source = "line.wav";
            clip.name = "take " + std::to_string(t) + "." + std::to_string(i + 1);
            clip.start = static_cast<std::int64_t>(i) * 48000;
            clip.length = 24000;
            clip.sourceOffset = static_cast<std::int64_t>(i) * 24000;
            track.clips.push_back(clip);
        }
        s.tracks.push_back(std::move(track));
    }
    return s;
}

// Every track of the project routed onto "Sync Dialogue" with the template.
ImportJob routingJob(const Project& project, const fs::path& aaf) {
    auto job = roadJob(project, ImportSettings{}, aaf, routingReel);
    job.templatePath = routingTemplatePath;
    for (const auto& track : routingTemplate().tracks)
        job.templateTrackNames.push_back(track.name);
    for (const auto& track : job.edited.tracks)
        if (track.mediaType == MediaType::audio) job.trackRoutings[track.id] = "Sync Dialogue";
    return job;
}

bool isRoutingCopy(const std::string& name) { return name.find(".dup") != std::string::npos; }

std::size_t clipsOnTrack(const standin::StandInSession& session, const std::string& track) {
    return static_cast<std::size_t>(std::count_if(session.clips.begin(), session.clips.end(),
                                                  [&](const auto& c) { return c.track == track; }));
}

// Waits until `copies` of the template's copies hold clips: the routing's moves are under way.
bool untilCopiesHoldClips(RoadStandIn& side, std::size_t copies, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        const auto session = side.session();
        const auto holding = std::count_if(session.tracks.begin(), session.tracks.end(), [&](const auto& t) {
            return isRoutingCopy(t.name) && clipsOnTrack(session, t.name) > 0;
        });
        if (static_cast<std::size_t>(holding) >= copies) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::size_t routingRequestsOf(RoadStandIn& side, ptsl::CommandId command) {
    const auto requests = side.standIn.host().requests();
    return static_cast<std::size_t>(
        std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.command == command; }));
}

bool untilRoutingRequests(RoadStandIn& side, ptsl::CommandId command, std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (routingRequestsOf(side, command) < count) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct RoutingStop {
    int routedTracks;
    // The stop comes while the next move's track selection is answered, before its cut.
    bool beforeACut;
};

void PrintTo(const RoutingStop& stop, std::ostream* out) {
    *out << stop.routedTracks << " tracks" << (stop.beforeACut ? ", before a cut" : "");
}

class StopDuringRouting : public ::testing::TestWithParam<RoutingStop> {};

TEST_P(StopDuringRouting, EveryTrackEndsUnderItsOwnNameAndTheJobSaysOnceWhatItLeft) {
    const int routedTracks = GetParam().routedTracks;
    const bool beforeACut = GetParam().beforeACut;
    DaemonProgram daemon;
    const auto aaf = morvane::fixtures::FixtureWriter::write(routedScenario(routedTracks), daemon.folder / "aaf").aaf;
    RoadStandIn side(daemon, routingReel);
    side.openEmpty(routingReel, standin::StandInTimecodeRate(25),
                   standin::TimelinePosition::labelSamples("01:00:00:00", 48000, standin::StandInTimecodeRate(25)));
    side.standIn.host().withSessions([](standin::SessionStore& store) {
        store.files[routingTemplatePath] = routingTemplate();
    });
    auto road = RoadOpening::open(daemon, aaf);
    ASSERT_NE(road.client, nullptr) << daemon.systemLog();
    auto& client = road.client;
    const auto job = routingJob(road.project, aaf);

    client->command(KadroCommand::runJob, 3, job);
    ASSERT_TRUE(untilCopiesHoldClips(side, 2, 300s)) << daemon.logText();
    // Before a cut: after the next paste, the following move's selection of its track is held until the
    // stop has been taken.
    const auto stopTaken = std::make_shared<std::atomic<bool>>(false);
    std::optional<standin::ReceivedRequest> heldSelection;
    if (beforeACut) {
        ASSERT_TRUE(
            untilRoutingRequests(side, ptsl::CId_Paste, routingRequestsOf(side, ptsl::CId_Paste) + 1));
        const auto selections = routingRequestsOf(side, ptsl::CId_SelectTracksByName);
        standin::ScriptedReply held;
        held.holdUntil = [stopTaken] { return stopTaken->load(); };
        side.standIn.host().script(ptsl::CId_SelectTracksByName, held);
        ASSERT_TRUE(untilRoutingRequests(side, ptsl::CId_SelectTracksByName, selections + 1));
        heldSelection = side.standIn.host().requests().back();
    }
    const auto stoppedAt = std::chrono::steady_clock::now();
    client->command(KadroCommand::stopJob, 4, job.id);
    if (beforeACut) {
        EXPECT_TRUE(client->answer(4).result.has_value());
        *stopTaken = true;
    }
    const auto answer = client->answer(3);
    const auto outcome = answer.value<ImportOutcome>();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stoppedAt);
    RecordProperty("stopToJobEndMs", static_cast<int>(took.count()));
    std::cout << "[ figure ] " << routedTracks << " tracks, stop to the job's end: " << took.count() << " ms\n";

    const auto session = side.session();
    std::vector<std::string> names;
    std::size_t onTemplate = 0;
    for (const auto& t : session.tracks) {
        names.push_back(t.name);
        if (t.name.starts_with("Dialog ") && t.parent == "DX") ++onTemplate;
    }
    EXPECT_THAT(names, ::testing::Not(::testing::Contains(::testing::Truly(isRoutingCopy))));
    for (int t = 1; t <= routedTracks; ++t) {
        const auto name = "Dialog " + std::to_string(t);
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name << " in " << ::testing::PrintToString(names);
        EXPECT_EQ(clipsOnTrack(session, name), clipsPerRoutedTrack) << name;
    }
    EXPECT_EQ(session.clips.size(), routedTracks * clipsPerRoutedTrack) << "a clip was lost or doubled";
    EXPECT_GE(onTemplate, 2u) << ::testing::PrintToString(names);
    EXPECT_LT(onTemplate, static_cast<std::size_t>(routedTracks)) << "the routing ran to its end";
    // The template's block stays whole, each track in its folder and colour, the empty ones too.
    for (const auto& made : routingTemplate().tracks) {
        const auto kept = std::find_if(session.tracks.begin(), session.tracks.end(),
                                       [&](const auto& t) { return t.name == made.name; });
        ASSERT_NE(kept, session.tracks.end()) << made.name << " gone: " << ::testing::PrintToString(names);
        EXPECT_EQ(kept->kind, made.kind) << made.name;
        EXPECT_EQ(kept->parent, made.parent) << made.name;
        EXPECT_EQ(kept->colorIndex, made.colorIndex) << made.name;
        EXPECT_EQ(clipsOnTrack(session, made.name), 0u) << made.name;
    }
    if (beforeACut) {
        // The track whose selection was held was not cut: it stays beside the template, as imported.
        ASSERT_EQ(heldSelection->command, ptsl::CId_SelectTracksByName);
        const auto selected = Json::parse(heldSelection->body).at("track_names").at(0).get<std::string>();
        const auto held = std::find_if(session.tracks.begin(), session.tracks.end(),
                                       [&](const auto& t) { return t.name == selected; });
        ASSERT_NE(held, session.tracks.end()) << selected;
        EXPECT_TRUE(selected.starts_with("Dialog ")) << selected;
        EXPECT_NE(held->parent, "DX") << selected;
        EXPECT_EQ(clipsOnTrack(session, selected), clipsPerRoutedTrack) << selected;
        const auto lanes = (onTemplate + TemplateTrackMatcher::tracksPerLane - 1) / TemplateTrackMatcher::tracksPerLane;
        EXPECT_EQ(routingRequestsOf(side, ptsl::CId_Cut), lanes) << "no cut for the abandoned move";
    }

    const auto warnings = outcome.warnings();
    const auto stopped = std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.starts_with("Stopped by the user: the job left ");
    });
    EXPECT_EQ(stopped, 1) << ::testing::PrintToString(warnings);
    for (const auto& w : warnings) {
        EXPECT_THAT(w, ::testing::Not(::testing::AnyOf(::testing::HasSubstr("CANCELLED"),
                                                       ::testing::HasSubstr("commandFailed"),
                                                       ::testing::HasSubstr("left as imported"))));
        // Past five tracks the list is cut short; the routing's own result closes the stop's warning.
        if (w.starts_with("Stopped by the user")) {
            if (routedTracks - onTemplate > 5) {
                EXPECT_THAT(w, ::testing::HasSubstr(" more ("));
            }
            EXPECT_THAT(w, ::testing::EndsWith(std::to_string(routedTracks - onTemplate) + " of " +
                                               std::to_string(routedTracks) +
                                               " track(s) were not moved onto the template\u2019s tracks "
                                               "before the stop and stay as imported"));
        }
    }
    // While it routed, the row's line said so, though the row is the stereo merge's.
    bool routingShown = false;
    for (const auto& report : answer.progress)
        for (const auto& step : quillon::PanelCodec::decode<JobProgress>(report.detail).steps)
            routingShown |= step.id == "combiningStereo" && step.state == JobProgress::StepState::running &&
                            step.detail == "Routing " + std::to_string(routedTracks) +
                                               " track(s) onto the template\u2019s tracks";
    EXPECT_TRUE(routingShown);
    EXPECT_NE(daemon.logText().find("[Import] Stopped by the user during MatchTemplate"), std::string::npos)
        << daemon.logText();
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(Tracks, StopDuringRouting,
                         ::testing::Values(RoutingStop{10, false}, RoutingStop{48, false},
                                           RoutingStop{10, true}));

} // namespace
} // namespace kadro::testing
