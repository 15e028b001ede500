// What lands of left/right pairs and surround tracks, run as a person runs it: the daemon program and
// the stand-in program side by side, a 25 fps session, the shipped template's tracks imported first.
// Every pair merges whatever its category; a surround track lands at its width, named, coloured, in its
// category's folder; no track the job prepared stays empty.
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"
#include "Kadro2PanelDaemon/tests/support/TemplateSessionRun.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include "StandIns/ProTools/Fixtures/TemplateFixtures.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Settings/StyledTrackNames.h"
#include "KadroShared/Testing/Corpus.h"

#include <gmock/gmock.h>

#include <csignal>
#include <functional>
#include <iostream>
#include <sstream>

namespace kadro::testing {
namespace {

using Landed = TemplateSessionRun::Landed;

struct Imported {
    ImportJob job;
    ImportOutcome outcome;
    std::vector<Landed> tracks;
    std::string log;

    const Landed* track(const std::string& name) const {
        for (const auto& t : tracks)
            if (t.name == name) return &t;
        return nullptr;
    }
    std::string table() const {
        std::ostringstream out;
        out << "| track | colour | width | folder | clips per channel |\n|---|---|---|---|---|\n";
        for (const auto& t : tracks) {
            std::string clips;
            for (const auto n : t.clipsPerChannel)
                clips += (clips.empty() ? "" : " / ") + std::to_string(n);
            out << "| " << t.name << " | " << (t.coloured ? "yes" : "none") << " | " << t.width << " | "
                << (t.folder.empty() ? "-" : t.folder) << " | " << (clips.empty() ? "-" : clips) << " |\n";
        }
        return out.str();
    }
};

// Reads and classifies `aaf` through the daemon, then imports it with the shipped template's tracks into
// a new 25 fps session of the stand-in program; `adjust` changes the job first.
Imported importWithTemplate(const fs::path& aaf, const ImportSettings& settings,
                            const std::function<void(ImportJob&)>& adjust = {}) {
    TemplateSessionRun run;
    Imported out;
    out.job = run.importJob(run.read(aaf), settings);
    if (adjust) adjust(out.job);
    out.outcome = run.run(out.job);
    out.tracks = run.tracks();
    out.log = run.log();
    return out;
}

fs::path corpusAAF(const fs::path& corpus, const std::string& name) { return corpus / "aaf/libaaf/aaf" / name; }

// The pairs the classification's log names ("Stereo pair: "A" + "B" ..." and "Paired stereo: ...").
std::vector<std::pair<std::string, std::string>> loggedPairs(const std::string& log) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        for (const char* said : {"Stereo pair: \"", "Paired stereo: \""}) {
            const auto at = line.find(said);
            if (at == std::string::npos) continue;
            const auto from = at + std::string(said).size();
            const auto leftEnd = line.find('"', from);
            const auto rightStart = line.find('"', leftEnd + 1) + 1;
            out.emplace_back(line.substr(from, leftEnd - from),
                             line.substr(rightStart, line.find('"', rightStart) - rightStart));
        }
    return out;
}

void expectEveryTrackFilledAndNoSideLeft(const Imported& imported) {
    const auto& templateNames = imported.job.templateTrackNames;
    for (const auto& t : imported.tracks) {
        if (t.width == "none") continue; // folders
        const bool ofTemplate = std::find(templateNames.begin(), templateNames.end(), t.name) != templateNames.end();
        if (ofTemplate) continue;
        EXPECT_FALSE(StereoSuffix::of(t.name).has_value()) << t.name << " is a side left unmerged";
        for (const auto n : t.clipsPerChannel)
            EXPECT_GT(n, 0u) << t.name << " has an empty channel\n" << imported.table();
    }
}

TEST(StereoAndSurround, EveryPairOfTheLogicAAFMergesWhateverItsCategory) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto imported = importWithTemplate(corpusAAF(corpus, "LogicPro 10.7.4.5614.AAF"), ImportSettings{});
    std::cout << imported.table();
    // Five pairs by their stereo-pair identifiers: three of dialogue, two unclassified.
    std::map<std::string, std::vector<const Track*>> pairs;
    for (const auto& t : imported.job.edited.tracks)
        if (t.stereoPairID) pairs[*t.stereoPairID].push_back(&t);
    ASSERT_EQ(pairs.size(), 5u);
    for (const auto& [id, sides] : pairs) {
        ASSERT_EQ(sides.size(), 2u) << id;
        const auto side = StereoSuffix::of(sides[0]->name);
        ASSERT_TRUE(side.has_value()) << sides[0]->name;
        const auto name = ImportSettings::apply(imported.job.importSettings.namingStyle, std::string(side->base));
        const auto* landed = imported.track(name);
        ASSERT_NE(landed, nullptr) << name << "\n" << imported.table();
        EXPECT_EQ(landed->width, "stereo") << name;
        EXPECT_TRUE(landed->coloured) << name;
        EXPECT_EQ(landed->folder, sides[0]->category == ClipCategory::speech ? "DX" : "") << name;
    }
    expectEveryTrackFilledAndNoSideLeft(imported);
}

// The Resolve AAF's 5.1 and 7.1 tracks (unclassified: no template track, so no folder) land at their
// width under their planned names, coloured; every pair the log names merges; nothing prepared stays
// empty. Its sixteen mono tracks of one name are the channels of one wider recording: the pairing names
// none of them, and they stay mono.
TEST(StereoAndSurround, TheResolveAAFsSurroundTracksLandNamedColouredAtTheirWidth) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto imported = importWithTemplate(corpusAAF(corpus, "Resolve 17.4.6.aaf"), ImportSettings{});
    std::cout << imported.table();
    const std::map<std::int64_t, std::string> widths{{6, "5.1"}, {8, "7.1"}};
    std::size_t surround = 0;
    for (const auto& t : imported.job.edited.tracks) {
        if (t.channelCount <= 2) continue;
        ++surround;
        const auto name = ImportSettings::apply(imported.job.importSettings.namingStyle, t.name);
        const auto* landed = imported.track(name);
        ASSERT_NE(landed, nullptr) << name << "\n" << imported.table();
        EXPECT_EQ(landed->width, widths.at(t.channelCount)) << name;
        EXPECT_TRUE(landed->coloured) << name;
        EXPECT_EQ(landed->folder, "") << name;
        EXPECT_THAT(landed->clipsPerChannel, ::testing::Each(1u)) << name;
    }
    EXPECT_EQ(surround, 4u);
    for (const auto& [left, right] : loggedPairs(imported.log)) {
        EXPECT_EQ(imported.track(left), nullptr) << left << " of a logged pair is still there";
        EXPECT_EQ(imported.track(right), nullptr) << right << " of a logged pair is still there";
    }
    expectEveryTrackFilledAndNoSideLeft(imported);
    for (const auto& warning : imported.outcome.warnings())
        EXPECT_EQ(warning.find("created anew"), std::string::npos) << warning;
}

// The Resolve reel as an editor ran it: its start mapped to the session's, every track an effect named
// "SFX 1", "SFX 2" ... in track order. In the effects folder the template's tracks stand as the template
// has them, and right after the routed one come the job's tracks with clips, whatever their width, in the
// order and under the names the session-data page shows. Each lands at its own width: the sixteen mono
// channels of one recording stay mono, and no log line says any of them pair.
TEST(StereoAndSurround, TheResolveReelsEffectsLandInTrackOrderAfterTheirTemplateTrack) {
    KADRO_REQUIRE_CORPUS(corpus);
    TemplateSessionRun run("24", "01:00:00:00");
    const ImportSettings settings;
    auto job = run.importJob(run.read(corpusAAF(corpus, "Resolve 17.4.6.aaf")), settings);
    int lane = 0;
    std::vector<std::string> names;
    for (auto& track : job.edited.tracks) {
        track.category = ClipCategory::sfx;
        if (track.mediaType != MediaType::audio) continue;
        track.name = "SFX " + std::to_string(++lane);
        names.push_back(track.name);
    }
    job.sessionData.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
    job.sessionData.mappedStartTimecode = "01:00:00:00";
    const auto outcome = run.run(job);
    for (const auto& step : outcome.progress.steps)
        EXPECT_EQ(step.state, JobProgress::StepState::completed) << step.id << ": " << step.message.value_or("");
    const Imported imported{job, outcome, run.tracks(), run.log()};
    std::cout << imported.table();

    // The page's names of the tracks with clips (the job deletes the empty tracks it made).
    const auto& categories = settings.categorySettings;
    const auto shown = StyledTrackNames::of(names, settings.namingStyle, categories.allTemplateTrackNames());
    const std::map<std::int64_t, std::string> widths{{1, "mono"}, {2, "stereo"}, {6, "5.1"}, {8, "7.1"}};
    std::vector<std::string> landing;
    std::size_t i = 0;
    for (const auto& t : job.edited.tracks) {
        if (t.mediaType != MediaType::audio) continue;
        const auto& name = shown[i++];
        if (t.clips.empty()) continue;
        landing.push_back(name);
        const auto* landed = imported.track(name);
        ASSERT_NE(landed, nullptr) << name << "\n" << imported.table();
        EXPECT_EQ(landed->width, widths.at(t.channelCount)) << name;
    }
    EXPECT_EQ(landing.size(), 24u);

    const auto routedTo = categories.categoryRows.at(ClipCategory::sfx).templateTrack.value_or("");
    std::vector<std::string> templateFX, landedFX, expectedFX;
    for (const auto& t : job.templateTracks)
        if (t.parentFolder == "FX") templateFX.push_back(t.name);
    ASSERT_THAT(templateFX, ::testing::Contains(routedTo));
    for (const auto& name : templateFX) {
        expectedFX.push_back(name);
        if (name == routedTo) expectedFX.insert(expectedFX.end(), landing.begin(), landing.end());
    }
    for (const auto& t : imported.tracks)
        if (t.folder == "FX") landedFX.push_back(t.name);
    EXPECT_EQ(landedFX, expectedFX) << imported.table();
    EXPECT_THAT(loggedPairs(imported.log), ::testing::IsEmpty());
    EXPECT_THAT(imported.log, ::testing::Not(::testing::HasSubstr("[Stereo] ")));
}

// The same without the corpus: an organise with the template of a session holding two stereo effects
// with a 5.1 between them, then a mono one. They land after the template's effects track in that order,
// each at its width.
TEST(StereoAndSurround, EffectsOfEveryWidthLandAfterTheirTemplateTrackInTrackOrder) {
    using standin::TemplateTrackNode;
    using Format = standin::StandInTrack::Format;
    const ProToolsSessionIdentity reel{"Widths", "/Sessions/Widths/Widths.ptx"};
    constexpr const char* templatePath = "/Templates/Effects.ptx";
    const std::vector<TemplateTrackNode> tree{
        TemplateTrackNode::folder("FX", {TemplateTrackNode::audio("Other SFX"), TemplateTrackNode::audio("Foley")})};
    const std::vector<std::pair<std::string, Format>> effects{
        {"Door", Format::stereo}, {"Crowd", Format::fiveOne}, {"Rain", Format::stereo}, {"Step", Format::mono}};
    DaemonProgram daemon;
    RoadStandIn road(daemon, reel);
    road.standIn.host().withSessions([&](standin::SessionStore& store) {
        store.files[templatePath] = standin::TemplateFixtures::session("Effects", tree);
        auto& session = store.require();
        for (const auto& [name, format] : effects) {
            standin::StandInTrack track;
            track.name = name;
            track.format = format;
            session.addTrack(track);
            for (std::int64_t channel = 1; channel <= track.channels(); ++channel)
                session.clips.push_back({name, "file-" + name, name, 48000, 0, 48000, "", channel});
        }
    });
    auto client = daemon.start(300s);
    ASSERT_NE(client, nullptr);
    client->handshake();
    client->command(KadroCommand::trust, 1, false);
    (void)client->answer(1);

    ImportJob job;
    job.id = Uuid::random();
    job.kind = ImportJob::Kind::zedizove;
    job.targetSession = reel;
    job.templatePath = templatePath;
    job.templateTrackNames = {"FX", "Other SFX", "Foley"};
    job.original = job.edited = sessionProject(road.session());
    for (auto& track : job.edited.tracks)
        track.category = ClipCategory::sfx;
    client->command(KadroCommand::runJob, 2, job);
    const auto outcome = client->answer(2).value<ImportOutcome>();
    for (const auto& step : outcome.progress.steps)
        EXPECT_EQ(step.state, JobProgress::StepState::completed) << step.id << ": " << step.message.value_or("");

    const auto shown = [](const std::string& name, Format format) {
        return name + " " + std::string(standin::StandInTrack::width(format).name);
    };
    std::vector<std::string> landed, expected{"Other SFX mono"};
    for (const auto& t : road.session().tracks)
        if (t.parent == "FX") landed.push_back(shown(t.name, t.format));
    for (const auto& [name, format] : effects)
        expected.push_back(shown(name, format));
    expected.push_back("Foley mono");
    EXPECT_EQ(landed, expected);
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

// A surround track the user routes to a template track lands in that track's folder at its own width.
TEST(StereoAndSurround, ARoutedSurroundTrackLandsInTheTemplatesFolderAtItsWidth) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto imported =
        importWithTemplate(corpusAAF(corpus, "DR_Multichannel_5.1_single_source.aaf"), ImportSettings{},
                           [](ImportJob& job) {
                               for (const auto& t : job.edited.tracks)
                                   if (t.channelCount == 6) job.trackRoutings[t.id] = "MX temp";
                           });
    std::cout << imported.table();
    std::size_t routed = 0;
    for (const auto& t : imported.job.edited.tracks) {
        if (!imported.job.trackRoutings.contains(t.id)) continue;
        ++routed;
        const auto name = ImportSettings::apply(imported.job.importSettings.namingStyle, t.name);
        const auto* landed = imported.track(name);
        ASSERT_NE(landed, nullptr) << name << "\n" << imported.table();
        EXPECT_EQ(landed->width, "5.1") << name;
        EXPECT_EQ(landed->folder, "MX") << name;
        EXPECT_THAT(landed->clipsPerChannel, ::testing::Each(::testing::Gt(0u))) << name;
    }
    EXPECT_GE(routed, 1u) << imported.table();
    expectEveryTrackFilledAndNoSideLeft(imported);
}

// Two mono sides whose names say nothing merge as soon as any category merges pairs, and stay mono when
// none does.
TEST(StereoAndSurround, AnUnclassifiedPairMergesWheneverAnyCategoryMerges) {
    ScratchFolder folder;
    morvane::fixtures::FixtureScenario scenario;
    scenario.name = "UnclassifiedPair";
    scenario.rate = morvane::fixtures::FixtureFrameRate::ndf(25);
    scenario.tracks = {{"Track 7_L", {{"a_L.wav", "", 48000, 96000}, {"a_L.wav", "", 240000, 48000, 96000}}},
                       {"Track 7_R", {{"a_R.wav", "", 48000, 96000}, {"a_R.wav", "", 240000, 48000, 96000}}}};
    const auto aaf = morvane::fixtures::FixtureWriter::write(scenario, folder.path()).aaf;
    for (const bool merging : {true, false}) {
        ImportSettings settings;
        if (!merging) settings.categorySettings.categoryRows.clear();
        // Whatever the classifier heard in the generated audio, the editor leaves the sides unclassified.
        const auto imported = importWithTemplate(aaf, settings, [](ImportJob& job) {
            for (auto& t : job.edited.tracks)
                t.category = ClipCategory::unknown;
        });
        std::cout << imported.table();
        const auto& templateNames = imported.job.templateTrackNames;
        std::vector<std::string> landed;
        for (const auto& t : imported.tracks)
            if (std::find(templateNames.begin(), templateNames.end(), t.name) == templateNames.end())
                landed.push_back(t.name + " " + t.width);
        if (merging)
            EXPECT_THAT(landed, ::testing::ElementsAre(::testing::EndsWith(" stereo"))) << imported.table();
        else
            EXPECT_THAT(landed, ::testing::ElementsAre(::testing::EndsWith(" mono"), ::testing::EndsWith(" mono")))
                << imported.table();
    }
}

} // namespace
} // namespace kadro::testing
