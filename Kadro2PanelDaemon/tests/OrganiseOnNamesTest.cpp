// Organising the session our own import left, where the session's clips have no audio to listen to: the
// tracks we named for their category ("Sync Dialogue 1", "Hard Effects 1") keep their names, colours and
// clips, and the log says the clips were weighed on their names alone. Run by the daemon program over
// the stand-in, as the panel does it.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/ClassifiedRoad.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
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

struct Organised {
    Project project; // the session as the organise read it: names and lengths, no audio
    ClassificationResult classified;
};

// The daemon program over the stand-in, with the scenario's AAF read, classified and imported into the
// stand-in's empty session as `reel` (requests 1 to 10); then the organise of that session.
struct ImportedScenario {
    ImportedScenario(const morvane::fixtures::FixtureScenario& scenario, const ProToolsSessionIdentity& reel)
        : reel(reel), aaf(morvane::fixtures::FixtureWriter::write(scenario, daemon.folder / "aaf").aaf),
          opened(daemon, reel, aaf, settings, 300s) {
        if (!opened.client) return;
        if (opened.result.failure) {
            ADD_FAILURE() << *opened.result.failure;
            return;
        }
        auto importJob = roadJob(opened.result.project, settings, aaf, reel);
        importJob.importsTemplateTracks = false;
        opened.client->command(KadroCommand::runJob, 10, importJob);
        (void)opened.client->answer(10).value<ImportOutcome>();
    }

    standin::StandInSession session() { return opened.road.session(); }

    // Classifies the open session's tracks and clips and organises the session (requests `id` and `id` + 1).
    Organised organise(std::uint64_t id) {
        auto& client = *opened.client;
        Organised out{sessionProject(session()), {}};
        client.command(KadroCommand::classify, id,
                       PanelClassification{out.project, settings, Uuid::random()});
        out.classified = client.answer(id).value<ClassificationResult>();
        EXPECT_FALSE(out.classified.failure.has_value()) << out.classified.failure.value_or("");
        const ImportJob organise = organiseJob(reel, settings, out.project, out.classified.project);
        client.command(KadroCommand::runJob, id + 1, organise);
        const auto outcome = client.answer(id + 1).value<ImportOutcome>();
        for (const auto& step : outcome.progress.steps)
            EXPECT_NE(step.state, JobProgress::StepState::failed)
                << step.id << ": " << step.message.value_or("");
        return out;
    }

    DaemonProgram daemon;
    const ProToolsSessionIdentity reel;
    const ImportSettings settings;
    const fs::path aaf;
    ClassifiedRoad opened;
};

TEST(OrganiseOnNames, OurOwnCategoryTracksKeepTheirNamesAndClipsWhenNoAudioIsThere) {
    ImportedScenario imported(namesAloneScenario(), namesAloneReel);
    ASSERT_NE(imported.opened.client, nullptr);
    const auto afterImport = clipsByTrack(imported.session());
    ASSERT_FALSE(afterImport.empty());

    const auto organised = imported.organise(11);
    std::set<std::string> categories;
    for (const auto& t : organised.classified.project.tracks)
        if (!t.clips.empty()) categories.insert(std::string(enumText(t.category)));
    EXPECT_THAT(categories, ::testing::Not(::testing::Contains("unknown")));
    EXPECT_EQ(clipsByTrack(imported.session()), afterImport) << "organising on names alone moved or renamed";
    const auto log = imported.daemon.logText();
    const auto clips = std::to_string(organised.project.clips.size());
    EXPECT_THAT(
        log, ::testing::HasSubstr("[Classify] " + clips + "/" + clips +
                                  " clips have no audio to listen to: weighed on names and metadata alone"));
    EXPECT_EQ(imported.daemon.shutDown(*imported.opened.client), 0) << imported.daemon.systemLogEnd();
}

const ProToolsSessionIdentity ourNamesReel{"Our names", "/Sessions/OurNames/OurNames.ptx"};

// Tracks named as this system names a subcategory's tracks, holding clips whose names say nothing.
morvane::fixtures::FixtureScenario ourNamesScenario() {
    morvane::fixtures::FixtureScenario s;
    s.name = "OurNames";
    const std::int64_t second = s.sampleRate;
    int n = 0;
    auto clips = [&](int count) {
        std::vector<morvane::fixtures::ScenarioClip> out;
        for (int i = 0; i < count; ++i) {
            const std::string name = "Clip " + std::to_string(10000 + ++n).substr(1);
            out.push_back({name + ".wav", name, (1 + 4 * i) * second, 2 * second});
        }
        return out;
    };
    s.tracks = {{"Sync Dialogue 1", clips(3)},
                {"Sync Dialogue 2", clips(2)},
                {"Sync Dialogue 3", clips(2)},
                {"Hard Effects 1", clips(2)}};
    return s;
}

struct NamedTrack {
    std::string name;
    std::optional<std::int64_t> colour;
    std::vector<std::string> clips;
    bool operator==(const NamedTrack&) const = default;
};

void PrintTo(const NamedTrack& t, std::ostream* os) {
    *os << t.name << " (" << (t.colour ? std::to_string(*t.colour) : "none") << ", " << t.clips.size()
        << " clips)";
}

std::vector<NamedTrack> namedTracks(const standin::StandInSession& session) {
    const auto clips = clipsByTrack(session);
    std::vector<NamedTrack> out;
    for (const auto& t : session.tracks) {
        auto at = clips.find(t.name);
        out.push_back({t.name, t.colorIndex, at == clips.end() ? std::vector<std::string>{} : at->second});
    }
    return out;
}

TEST(OrganiseOnNames, TracksWeNamedForASubcategoryKeepTheirNamesAndColoursWhenNothingIsHeard) {
    ImportedScenario imported(ourNamesScenario(), ourNamesReel);
    ASSERT_NE(imported.opened.client, nullptr);
    const auto afterImport = namedTracks(imported.session());
    std::vector<std::string> names;
    for (const auto& t : afterImport)
        if (!t.clips.empty()) names.push_back(t.name);
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("Sync Dialogue 1", "Sync Dialogue 2", "Sync Dialogue 3",
                                                       "Hard Effects 1"));
    for (std::uint64_t id : {11, 13}) {
        (void)imported.organise(id);
        EXPECT_EQ(namedTracks(imported.session()), afterImport) << "organise " << id;
    }
    EXPECT_EQ(imported.daemon.shutDown(*imported.opened.client), 0) << imported.daemon.systemLogEnd();
}

} // namespace
} // namespace kadro::testing
