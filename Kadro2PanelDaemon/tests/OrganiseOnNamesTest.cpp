// Organising the session our own import left, where the session's clips have no audio to listen to: the
// tracks we named for their category ("Sync Dialogue 1", "Hard Effects 1") keep their names and their
// clips, and the log says the clips were weighed on their names alone. Run by the daemon program over
// the stand-in, as the panel does it.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"
#include "Kadro2PanelDaemon/tests/support/SessionProject.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelClassification.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace kadro::testing {
namespace {

const ProToolsSessionIdentity namesAloneReel{"Names alone", "/Sessions/NamesAlone/NamesAlone.ptx"};

// Dialogue whose clip names a recogniser reads as effects or beeps, an effects track and a track whose
// name says nothing: what a picture editor sends.
morvane::fixtures::FixtureScenario namesAloneScenario() {
    morvane::fixtures::FixtureScenario s;
    s.name = "NamesAlone";
    const std::int64_t second = s.sampleRate;
    auto clip = [&](const char* source, double start, double length) {
        return morvane::fixtures::ScenarioClip{source, "", std::int64_t(start * double(second)),
                                               std::int64_t(length * double(second))};
    };
    s.tracks = {
        {"Dialog",
         {clip("sc12_t3.wav", 1, 3), clip("phone_beep.wav", 5, 1), clip("door_slam.wav", 7, 1),
          clip("sc12_t4.wav", 9, 3), clip("Clip 0005.wav", 13, 2)}},
        {"Dialog 2", {clip("sc14_t1.wav", 2, 4), clip("Clip 0007.wav", 8, 2)}},
        {"FX", {clip("door_close.wav", 1, 1), clip("glass_break.wav", 4, 1)}},
    };
    return s;
}

// Track name to its clips' names, in start order, of the session's audio tracks that hold clips.
std::map<std::string, std::vector<std::string>> clipsByTrack(const standin::StandInSession& session) {
    std::map<std::string, std::vector<std::pair<std::int64_t, std::string>>> placed;
    for (const auto& c : session.clips)
        if (c.channel == 1) placed[c.track].emplace_back(c.start, c.name);
    std::map<std::string, std::vector<std::string>> out;
    for (auto& [track, clips] : placed) {
        std::sort(clips.begin(), clips.end());
        for (const auto& [start, name] : clips)
            out[track].push_back(name);
    }
    return out;
}

TEST(OrganiseOnNames, OurOwnCategoryTracksKeepTheirNamesAndClipsWhenNoAudioIsThere) {
    DaemonProgram daemon;
    RoadStandIn road(daemon, namesAloneReel);
    auto client = daemon.start(300s);
    ASSERT_NE(client, nullptr);
    const ImportSettings settings;
    const auto aaf = morvane::fixtures::FixtureWriter::write(namesAloneScenario(), daemon.folder / "aaf").aaf;
    const auto imported = trustReadAndClassify(*client, aaf, settings);
    ASSERT_FALSE(imported.failure.has_value()) << *imported.failure;
    auto importJob = roadJob(imported.project, settings, aaf, namesAloneReel);
    importJob.importsTemplateTracks = false;
    client->command(KadroCommand::runJob, 10, importJob);
    (void)client->answer(10).value<ImportOutcome>();
    const auto afterImport = clipsByTrack(road.session());
    ASSERT_FALSE(afterImport.empty());

    // The organise reads the session's tracks and clips: names and lengths, no audio.
    const auto project = sessionProject(road.session());
    client->command(KadroCommand::classify, 11, PanelClassification{project, settings, Uuid::random()});
    const auto classified = client->answer(11).value<ClassificationResult>();
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;
    std::set<std::string> categories;
    for (const auto& t : classified.project.tracks)
        if (!t.clips.empty()) categories.insert(std::string(enumText(t.category)));
    EXPECT_THAT(categories, ::testing::Not(::testing::Contains("unknown")));
    ImportJob organise;
    organise.id = Uuid::random();
    organise.kind = ImportJob::Kind::zedizove;
    organise.targetSession = namesAloneReel;
    organise.importSettings = settings;
    organise.importsTemplateTracks = false;
    organise.original = project;
    organise.edited = classified.project;
    client->command(KadroCommand::runJob, 12, organise);
    const auto outcome = client->answer(12).value<ImportOutcome>();
    for (const auto& step : outcome.progress.steps)
        EXPECT_NE(step.state, JobProgress::StepState::failed) << step.id << ": " << step.message.value_or("");

    EXPECT_EQ(clipsByTrack(road.session()), afterImport) << "organising on names alone moved or renamed";
    const auto log = daemon.logText();
    const auto clips = std::to_string(project.clips.size());
    EXPECT_THAT(
        log, ::testing::HasSubstr("[Classify] " + clips + "/" + clips +
                                  " clips have no audio to listen to: weighed on names and metadata alone"));
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

} // namespace
} // namespace kadro::testing
