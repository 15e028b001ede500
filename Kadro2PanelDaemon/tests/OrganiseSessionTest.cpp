// Organising the open session through the daemon program over the stand-in, as the panel does it: the
// session's tracks as a project, classified, then an organise job. A template's empty tracks keep their
// names exactly; an empty track whose name says nothing keeps its colour too; organising again changes nothing.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"
#include "Kadro2PanelDaemon/tests/support/SessionProject.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelTrust.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace kadro::testing {
namespace {

const ProToolsSessionIdentity organiseReel{"Organise", "/Sessions/Organise/Organise.ptx"};

const std::vector<std::string> templateNames{"Other Dx", "Sync Dialogue", "Studio Speech", "Other SFX",
                                             "Ambience", "Hard FX",       "Foley",         "Designed FX",
                                             "MX temp",  "Spare"};

struct SessionTrack {
    std::string name;
    std::optional<std::int64_t> colour;
    std::string id; // a track put on a copy of a template track gets the copy's id
    bool operator==(const SessionTrack&) const = default;
};

void PrintTo(const SessionTrack& t, std::ostream* os) {
    *os << t.name << " (" << (t.colour ? std::to_string(*t.colour) : "none") << ", " << t.id << ")";
}

std::vector<SessionTrack> sessionTracks(RoadStandIn& road) {
    std::vector<SessionTrack> out;
    for (const auto& t : road.session().tracks)
        out.push_back({t.name, t.colorIndex, t.id});
    return out;
}

// The open session's tracks as the panel hands them to classification: no clips on any of them.
Project clipFreeSessionProject(RoadStandIn& road) {
    Project project;
    project.name = organiseReel.name;
    project.sampleRate = 48000;
    project.frameRate = 25;
    project.startTimecode = "01:00:00:00";
    for (const auto& t : road.session().tracks) {
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = track.proToolsName = t.name;
        project.tracks.push_back(std::move(track));
    }
    return project;
}

// With `withTemplate` the job matches the template, whose tracks are the session's own.
ImportOutcome organise(quillon::testing::PanelTestClient& client, RoadStandIn& road, std::uint64_t id,
                       bool withTemplate) {
    const ImportSettings settings;
    const auto project = clipFreeSessionProject(road);
    client.command(KadroCommand::classify, id, PanelClassification{project, settings, Uuid::random()});
    const auto classified = client.answer(id).value<ClassificationResult>();
    EXPECT_FALSE(classified.failure.has_value()) << classified.failure.value_or("");
    ImportJob job = organiseJob(organiseReel, settings, project, classified.project);
    job.importsTemplateTracks = withTemplate;
    if (withTemplate) {
        job.templatePath = "/Templates/Template.ptx";
        job.templateTrackNames.assign(templateNames.begin(), templateNames.end() - 1);
    }
    client.command(KadroCommand::runJob, id + 1, job);
    return client.answer(id + 1).value<ImportOutcome>();
}

class OrganiseSession : public ::testing::TestWithParam<bool> {};

// Organising twice, with and without the template matching: the template's tracks keep their names
// exactly, and the second run changes nothing.
TEST_P(OrganiseSession, TemplateTracksWithoutClipsKeepTheirNamesAndASecondRunChangesNothing) {
    const bool withTemplate = GetParam();
    DaemonProgram daemon;
    RoadStandIn road(daemon, organiseReel);
    road.standIn.host().withSessions([](standin::SessionStore& store) {
        auto& session = store.require();
        for (std::size_t i = 0; i < templateNames.size(); ++i) {
            standin::StandInTrack track;
            track.name = templateNames[i];
            track.id = "t" + std::to_string(i);
            track.colorIndex = 40 + static_cast<std::int64_t>(i);
            session.tracks.push_back(std::move(track));
        }
    });
    auto client = daemon.start(120s);
    ASSERT_NE(client, nullptr);
    client->handshake();
    client->command(KadroCommand::trust, 1, false);
    ASSERT_TRUE(client->answer(1).value<PanelTrust>().trusted);

    const auto before = sessionTracks(road);
    const auto first = organise(*client, road, 2, withTemplate);
    for (const auto& step : first.progress.steps)
        EXPECT_NE(step.state, JobProgress::StepState::failed) << step.id << ": " << step.message.value_or("");
    const auto after = sessionTracks(road);
    // Each name exactly as it was: the naming style reaches only names the job makes.
    std::vector<std::string> was, names;
    for (const auto& t : before)
        was.push_back(t.name);
    for (const auto& t : after)
        names.push_back(t.name);
    std::sort(was.begin(), was.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, was);
    const auto misc =
        std::find_if(after.begin(), after.end(), [](const SessionTrack& t) { return t.name == "Spare"; });
    ASSERT_NE(misc, after.end());
    EXPECT_EQ(*misc, before.back()) << "an empty track its name says nothing of is left as it is";

    const auto second = organise(*client, road, 4, withTemplate);
    EXPECT_EQ(sessionTracks(road), after);
    for (const auto& step : second.progress.steps)
        EXPECT_NE(step.state, JobProgress::StepState::failed) << step.id << ": " << step.message.value_or("");
    EXPECT_THAT(second.warnings(), ::testing::IsEmpty()) << "the second run has nothing to do";
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(TemplateMatching, OrganiseSession, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithTemplate" : "WithoutTemplate"; });

} // namespace
} // namespace kadro::testing
