// The track names that land in the session, run by the daemon program over the stand-in with the factory
// template's tracks: after an import, after an organise over it and after a second organise. The
// template's tracks keep their names exactly; the names the job makes are unique and numbered from 1 in
// track order, with no numbered copy (".1"), no " (2)" and no " (imported)".
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/MultiAAFRoadJob.h"
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"
#include "Kadro2PanelDaemon/tests/support/SessionProject.h"

#include "StandIns/ProTools/Fixtures/TemplateFixtures.h"
#include "StandIns/ProTools/Session/StandInPalette.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Core/Utils/TimecodeText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Settings/StyledTrackNames.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LabelTestName.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <tuple>

namespace kadro::testing {
namespace {

using standin::TemplateTrackNode;

const ProToolsSessionIdentity namesReel{"Names", "/Sessions/Names/Names.ptx"};
constexpr const char* factoryTemplatePath = "/Templates/Kadro_template.ptx";

// The factory template: its category folders and their tracks.
const std::vector<TemplateTrackNode> factoryTree{
    TemplateTrackNode::folder("DX", {TemplateTrackNode::audio("Other Dx"), TemplateTrackNode::audio("Sync Dialogue"),
                                     TemplateTrackNode::audio("Studio Speech")}),
    TemplateTrackNode::folder("FX", {TemplateTrackNode::audio("Other SFX"), TemplateTrackNode::audio("Ambience"),
                                     TemplateTrackNode::audio("Hard FX"), TemplateTrackNode::audio("Foley"),
                                     TemplateTrackNode::audio("Designed FX")}),
    TemplateTrackNode::folder("MX", {TemplateTrackNode::audio("MX temp")})};

std::vector<std::string> factoryTemplateNames() {
    std::vector<std::string> out;
    for (const auto& folder : factoryTree) {
        out.push_back(folder.name);
        for (const auto& member : folder.members)
            out.push_back(member.name);
    }
    return out;
}

std::vector<std::string> landedNames(const standin::StandInSession& session) {
    std::vector<std::string> out;
    for (const auto& t : session.tracks)
        out.push_back(t.name);
    return out;
}

// What is wrong with the session's names: a template track missing under its exact name, a name held
// twice (letter case aside), a name of the host's or the collision rule's ("Dialogue.1", "FX (2)",
// "MX (imported)"), and a numbered run ("Stem 1", "Stem 2", ...) that in track order does not count
// 1, 2, 3 ... A track that is a template's keeps its name, numbered or not.
std::vector<std::string> nameFaults(const std::vector<std::string>& names) {
    std::vector<std::string> faults;
    const auto templates = factoryTemplateNames();
    const std::set<std::string> exact(names.begin(), names.end());
    for (const auto& name : templates)
        if (!exact.contains(name)) faults.push_back("template track \"" + name + "\" missing");
    std::set<std::string> seen;
    static const std::regex copied(R"(.*(\.\d+|\(\d+\)|\(imported( \d+)?\))(_[LR])?$)");
    static const std::regex numbered(R"((.*\S) (\d+)(_[LR])?$)");
    std::map<std::string, std::vector<long>> runs; // lower-cased stem -> numbers in track order
    std::map<std::string, std::set<long>> sidesSeen;
    for (const auto& name : names) {
        if (!seen.insert(UnicodeText::lowerCased(name)).second) faults.push_back("\"" + name + "\" twice");
        if (std::regex_match(name, copied)) faults.push_back("\"" + name + "\" is a copy's name");
        std::smatch m;
        if (std::find(templates.begin(), templates.end(), name) != templates.end() ||
            !std::regex_match(name, m, numbered))
            continue;
        const auto stem = UnicodeText::lowerCased(m[1].str());
        const long n = std::stol(m[2].str());
        // The two sides of a pair share one number.
        if (m[3].matched && !sidesSeen[stem].insert(n).second) continue;
        runs[stem].push_back(n);
    }
    for (const auto& [stem, numbers] : runs)
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i] != static_cast<long>(i + 1)) {
                faults.push_back("\"" + stem + "\" numbered " + ::testing::PrintToString(numbers));
                break;
            }
    return faults;
}

// The tracks without clips that are neither a folder nor the template's: empty tracks the job left.
std::vector<std::string> emptyJobTracks(const standin::StandInSession& session) {
    const auto templates = factoryTemplateNames();
    std::vector<std::string> out;
    for (const auto& t : session.tracks) {
        if (t.isFolder() || std::find(templates.begin(), templates.end(), t.name) != templates.end()) continue;
        const bool holds = std::any_of(session.clips.begin(), session.clips.end(),
                                       [&](const auto& c) { return c.track == t.name; });
        if (!holds) out.push_back(t.name);
    }
    return out;
}

// The colour of each of the template's tracks and folders in the session (none: no colour).
std::map<std::string, std::optional<std::int64_t>> templateColours(const standin::StandInSession& session) {
    const auto templates = factoryTemplateNames();
    std::map<std::string, std::optional<std::int64_t>> out;
    for (const auto& t : session.tracks)
        if (std::find(templates.begin(), templates.end(), t.name) != templates.end())
            out[t.name] = t.colorIndex;
    return out;
}

std::string namesListed(const std::vector<std::string>& names) { return ::testing::PrintToString(names); }

// Each track as the session holds it (its identity, name, folder, width and colour) and every clip: what
// a job that changes nothing leaves alike.
using LandedTrackShape = std::tuple<std::string, std::string, std::string, int, std::optional<std::int64_t>>;
std::pair<std::vector<LandedTrackShape>, std::vector<standin::StandInClip>>
landedShape(const standin::StandInSession& session) {
    std::vector<LandedTrackShape> tracks;
    for (const auto& t : session.tracks)
        tracks.emplace_back(t.id, t.name, t.parent, static_cast<int>(t.format), t.colorIndex);
    auto clips = session.clips;
    std::sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) {
        return std::tie(a.track, a.channel, a.start, a.name) < std::tie(b.track, b.channel, b.start, b.name);
    });
    return {std::move(tracks), std::move(clips)};
}

// The names the session-data page shows for the planned project's tracks with clips, as the panel makes
// them (each in the naming style, a template's name as it stands), that no landed track bears; a pair's
// side shows as its merged track where one landed.
std::vector<std::string> shownButNotLanded(const Project& planned, const ImportSettings& settings,
                                           const std::vector<std::string>& landed) {
    std::vector<std::string> names;
    for (const auto& t : planned.tracks)
        if (t.mediaType == MediaType::audio) names.push_back(t.name);
    const auto shown = StyledTrackNames::of(names, settings.namingStyle, settings.categorySettings.allTemplateTrackNames());
    const std::set<std::string> there(landed.begin(), landed.end());
    std::vector<std::string> out;
    std::size_t i = 0;
    for (const auto& t : planned.tracks) {
        if (t.mediaType != MediaType::audio) continue;
        const auto& name = shown[i++];
        if (t.clips.empty() || there.contains(name)) continue;
        const auto side = StereoSuffix::ofCreated(name);
        if (side && there.contains(std::string(side->base))) continue;
        out.push_back(name);
    }
    return out;
}


void withFactoryTemplate(ImportJob& job) {
    job.templatePath = factoryTemplatePath;
    job.templateTrackNames = factoryTemplateNames();
}

struct NamesRun {
    DaemonProgram daemon;
    RoadStandIn road{daemon, namesReel};
    std::unique_ptr<quillon::testing::PanelTestClient> client = daemon.start(900s);
    std::uint64_t nextID = 100;

    NamesRun() {
        road.standIn.host().withSessions([](standin::SessionStore& store) {
            store.files[factoryTemplatePath] = standin::TemplateFixtures::session("Kadro_template", factoryTree);
        });
    }

    ImportOutcome run(const ImportJob& job) {
        client->command(KadroCommand::runJob, nextID, job);
        auto outcome = client->answer(nextID++).value<ImportOutcome>();
        for (const auto& step : outcome.progress.steps)
            EXPECT_NE(step.state, JobProgress::StepState::failed) << step.id << ": " << step.message.value_or("");
        return outcome;
    }

    // An organise of the open session with the template, as the panel builds it.
    ImportOutcome organise() {
        const ImportSettings settings;
        const auto project = sessionProject(road.session());
        client->command(KadroCommand::classify, nextID, PanelClassification{project, settings, Uuid::random()});
        const auto classified = client->answer(nextID++).value<ClassificationResult>();
        EXPECT_FALSE(classified.failure.has_value()) << classified.failure.value_or("");
        ImportJob job = organiseJob(namesReel, settings, project, classified.project);
        job.importsTemplateTracks = true;
        withFactoryTemplate(job);
        return run(job);
    }
};

fs::path landedCorpusCopy(const std::string& name, const fs::path& folder) {
    const fs::path copy = folder / "corpus" / name;
    fs::create_directories(copy.parent_path());
    fs::copy_file(corpusDir() / "aaf/libaaf/aaf" / name, copy);
    return copy;
}

struct NamesSource {
    std::string label;
    std::function<fs::path(const fs::path& folder)> write;
    bool needsCorpus = false;
};

void PrintTo(const NamesSource& source, std::ostream* os) { *os << source.label; }

class LandedNames : public ::testing::TestWithParam<NamesSource> {};

// An import with the template, an organise over it and a second organise: every time the template's
// names stand exactly and the job's names are unique and numbered from 1; the template's tracks keep the
// colours the import gave them. The tracks the import put on template copies already match: neither
// organise replaces, renames, moves or repaints a track or moves a clip.
TEST_P(LandedNames, ImportWithTheTemplateThenOrganiseTwice) {
    if (GetParam().needsCorpus && corpusDir().empty()) GTEST_SKIP() << "corpus not found; skipping";
    NamesRun names;
    ASSERT_NE(names.client, nullptr);
    const ImportSettings settings;
    const auto aaf = GetParam().write(names.daemon.folder.path());
    const auto classified = trustReadAndClassify(*names.client, aaf, settings);
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;
    auto job = roadJob(classified.project, settings, aaf, namesReel);
    withFactoryTemplate(job);
    names.run(job);
    const auto imported = landedNames(names.road.session());
    EXPECT_THAT(nameFaults(imported), ::testing::IsEmpty()) << namesListed(imported);
    EXPECT_THAT(shownButNotLanded(classified.project, settings, imported), ::testing::IsEmpty())
        << namesListed(imported);
    const auto colours = templateColours(names.road.session());
    ASSERT_TRUE(colours.at("Sync Dialogue").has_value());
    EXPECT_EQ(standin::StandInPalette::argb(*colours.at("Sync Dialogue")), 0xFFBE8911u); // its subcategory's

    const auto shape = landedShape(names.road.session());

    names.organise();
    const auto organised = landedNames(names.road.session());
    EXPECT_THAT(nameFaults(organised), ::testing::IsEmpty()) << namesListed(organised);
    EXPECT_EQ(templateColours(names.road.session()), colours);
    EXPECT_EQ(landedShape(names.road.session()), shape) << namesListed(organised);

    names.organise();
    EXPECT_EQ(landedNames(names.road.session()), organised);
    EXPECT_EQ(landedShape(names.road.session()), shape);
    EXPECT_EQ(names.daemon.shutDown(*names.client), 0) << names.daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(
    CorpusAndFixtures, LandedNames,
    ::testing::Values(NamesSource{"LogicPro 10.7.4",
                                  [](const fs::path& f) { return landedCorpusCopy("LogicPro 10.7.4.5614.AAF", f); },
                                  true},
                      NamesSource{"fixture dialogFXOld",
                                  [](const fs::path& f) {
                                      return morvane::fixtures::FixtureWriter::write(
                                                 morvane::fixtures::PipelineFixtures::dialogFXOld(), f / "fixtures")
                                          .aaf;
                                  }},
                      NamesSource{"fixture stereoPairs",
                                  [](const fs::path& f) {
                                      return morvane::fixtures::FixtureWriter::write(
                                                 morvane::fixtures::PipelineFixtures::stereoPairs(), f / "fixtures")
                                          .aaf;
                                  }}),
    LabelTestName{});

// A multi-AAF run of two AAFs with the template, then an organise: the same rules for its names, and no
// empty track the job made is left.
TEST(LandedNamesMultiAAF, TwoAAFsWithTheTemplateThenAnOrganise) {
    KADRO_REQUIRE_CORPUS(corpus);
    NamesRun names;
    ASSERT_NE(names.client, nullptr);
    const ImportSettings settings;
    names.client->handshake();
    names.client->command(KadroCommand::trust, 1, false);
    (void)names.client->answer(1);
    std::vector<Reading> readings;
    const auto classified = readClassifyAndMerge(*names.client, {"PR_Fades.aaf", "MC_Fades.aaf"},
                                                 names.daemon.folder.path(), "Two reels", settings, readings);
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;
    auto job = multiAAFJob(readings, classified.project, settings, namesReel);
    withFactoryTemplate(job);
    names.run(job);
    const auto imported = landedNames(names.road.session());
    EXPECT_THAT(nameFaults(imported), ::testing::IsEmpty()) << namesListed(imported);
    EXPECT_THAT(emptyJobTracks(names.road.session()), ::testing::IsEmpty()) << namesListed(imported);
    EXPECT_THAT(shownButNotLanded(classified.project, settings, imported), ::testing::IsEmpty())
        << namesListed(imported);

    names.organise();
    const auto organised = landedNames(names.road.session());
    EXPECT_THAT(nameFaults(organised), ::testing::IsEmpty()) << namesListed(organised);
    EXPECT_EQ(names.daemon.shutDown(*names.client), 0) << names.daemon.systemLogEnd();
}

// The session as the panel's session read hands it over: positions from its first clip, the start
// labelled by that clip's frame on the session's clock.
Project readFromTheFirstClip(Project project) {
    std::optional<std::int64_t> first;
    for (const auto& t : project.tracks)
        for (const auto& c : t.clips)
            first = std::min(first.value_or(c.startSample), c.startSample);
    for (auto& t : project.tracks)
        for (auto& c : t.clips)
            c.startSample -= first.value_or(0);
    const auto origin = TimecodeText::read(project.startTimecode).value_or(TimecodeLabel{});
    project.startTimecode = TimecodeLabel::of(origin.samples(project.sampleRate, project.frameRate) + first.value_or(0),
                                              project.sampleRate, project.frameRate)
                                .formatted();
    return project;
}

// An organise of a session at 00:59:50:00 whose clips were renamed after the panel read it, moving one
// clip to another track: with no clip name to vote an offset, the clip is looked for where the read found
// it, ten seconds from the session start, and moves.
TEST(LandedNamesOrganise, AClipRenamedSinceTheReadIsFoundWhereItLies) {
    NamesRun names;
    ASSERT_NE(names.client, nullptr);
    constexpr std::int64_t tenSeconds = 10 * 48000;
    names.road.openEmpty(namesReel, standin::StandInTimecodeRate(25), 3600 * 48000 - tenSeconds);
    const ImportSettings settings;
    const auto aaf = morvane::fixtures::FixtureWriter::write(morvane::fixtures::PipelineFixtures::dialogFXOld(),
                                                             names.daemon.folder.path() / "fixtures")
                         .aaf;
    const auto classified = trustReadAndClassify(*names.client, aaf, settings);
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;
    names.run(roadJob(classified.project, settings, aaf, namesReel));

    ImportJob organise;
    organise.id = Uuid::random();
    organise.kind = ImportJob::Kind::zedizove;
    organise.targetSession = namesReel;
    organise.importSettings = settings;
    organise.original = organise.edited = readFromTheFirstClip(sessionProject(names.road.session()));
    ASSERT_EQ(organise.original.startTimecode, "01:00:00:00") << "the AAF's first clip lands at 01:00:00:00";
    auto& tracks = organise.edited.tracks;
    const auto from = std::find_if(tracks.begin(), tracks.end(), [](const Track& t) { return !t.clips.empty(); });
    ASSERT_NE(from, tracks.end());
    const auto to = from == tracks.begin() ? tracks.end() - 1 : tracks.begin();
    const auto placed = from->clips.front();
    to->clips.push_back(placed);
    from->clips.erase(from->clips.begin());
    const std::string target = to->name;
    names.road.standIn.host().withSessions([](standin::SessionStore& store) {
        for (auto& clip : store.require().clips)
            clip.name += " renamed";
    });

    const auto outcome = names.run(organise);
    const auto session = names.road.session();
    const auto at = placed.startSample + tenSeconds;
    EXPECT_TRUE(std::any_of(session.clips.begin(), session.clips.end(), [&](const standin::StandInClip& c) {
        return c.track == target && c.start == at;
    })) << "no clip moved to " << target << " at " << at;
    EXPECT_THAT(outcome.warnings(), ::testing::Not(::testing::Contains(::testing::HasSubstr("were not moved"))));
    EXPECT_THAT(names.daemon.logText(),
                ::testing::HasSubstr("[Movements] offset " + std::to_string(tenSeconds) + ", 1 valid, 0 skipped of 1"));
    EXPECT_EQ(names.daemon.shutDown(*names.client), 0) << names.daemon.systemLogEnd();
}

// A multi-AAF run of two fixture AAFs with the template; its names follow the same rules.
struct LandedNamesFixtureRun {
    NamesRun names;
    std::vector<std::string> landed;

    ImportOutcome outcome;

    // `prepare` sees the session and the job before the job runs.
    explicit LandedNamesFixtureRun(const std::vector<morvane::fixtures::FixtureScenario>& scenarios,
                                   const std::function<void(NamesRun&, ImportJob&)>& prepare = {}) {
        if (!names.client) return;
        const ImportSettings settings;
        names.client->handshake();
        names.client->command(KadroCommand::trust, 1, false);
        (void)names.client->answer(1);
        std::vector<fs::path> aafs;
        for (std::size_t i = 0; i < scenarios.size(); ++i)
            aafs.push_back(morvane::fixtures::FixtureWriter::write(
                               scenarios[i], names.daemon.folder.path() / ("fixture " + std::to_string(i)))
                               .aaf);
        std::vector<Reading> readings;
        const auto classified = readClassifyAndMergeFiles(*names.client, aafs, "Two fixtures", settings, readings);
        EXPECT_FALSE(classified.failure.has_value()) << classified.failure.value_or("");
        auto job = multiAAFJob(readings, classified.project, settings, namesReel);
        withFactoryTemplate(job);
        if (prepare) prepare(names, job);
        outcome = names.run(job);
        landed = landedNames(names.road.session());
    }
};

// Two AAFs of the same tracks: the names they share land numbered from 1, never as the host's copies.
TEST(LandedNamesMultiAAF, TracksTwoAAFsShareAreNumberedFromOne) {
    using morvane::fixtures::PipelineFixtures;
    LandedNamesFixtureRun run({PipelineFixtures::dialogFXOld(), PipelineFixtures::dialogFXOld()});
    ASSERT_NE(run.names.client, nullptr);
    EXPECT_THAT(nameFaults(run.landed), ::testing::IsEmpty()) << namesListed(run.landed);
    EXPECT_EQ(run.names.daemon.shutDown(*run.names.client), 0) << run.names.daemon.systemLogEnd();
}

// A multi-AAF run whose second AAF brings an empty pair: the tracks the job made for it are deleted, and
// none it made is left empty.
TEST(LandedNamesMultiAAF, EmptyTracksTheJobMadeAreDeleted) {
    using morvane::fixtures::PipelineFixtures;
    LandedNamesFixtureRun run({PipelineFixtures::dialogFXOld(), PipelineFixtures::stereoPairs()});
    ASSERT_NE(run.names.client, nullptr);
    EXPECT_THAT(emptyJobTracks(run.names.road.session()), ::testing::IsEmpty()) << namesListed(run.landed);
    EXPECT_THAT(run.names.daemon.logText(), ::testing::HasSubstr("empty track(s) the job made"));
    EXPECT_THAT(nameFaults(run.landed), ::testing::IsEmpty()) << namesListed(run.landed);
    EXPECT_EQ(run.names.daemon.shutDown(*run.names.client), 0) << run.names.daemon.systemLogEnd();
}

// Two drop-frame reels with the template into a 29.97 drop-frame session from 01:00:00;00, the second
// reel's markers handed over with the merged project as the panel merges them, one refused by the host.
// The template's "FX" folder stands for no AAF track: the AAF's "FX" lands on an audio track and the
// folder keeps its name. Each marker lands its own frames after the second reel's marker; the refused
// one is said.
TEST(LandedNamesMultiAAF, DropFrameReelsKeepTheTemplatesFolderAndPlaceTheirMarkers) {
    using morvane::fixtures::FixtureFrameRate;
    using morvane::fixtures::PipelineFixtures;
    const auto df = FixtureFrameRate::df2997();
    const auto markers = PipelineFixtures::commentMarkers(df);
    ASSERT_EQ(markers.markers.size(), 5u);
    const auto samples = [](std::int64_t frames) { return (frames * 48000 * 1001 + 15000) / 30000; };
    const auto& refused = markers.markers.at(2).comment;
    LandedNamesFixtureRun run({PipelineFixtures::dialogFXOld(df), markers}, [&](NamesRun& names, ImportJob& job) {
        const standin::StandInTimecodeRate rate(30, true, true);
        names.road.openEmpty(namesReel, rate, standin::TimelinePosition::labelSamples("01:00:00;00", 48000, rate));
        const auto reel = job.multiAAFManifest->entries.at(1).startSampleTarget - job.multiAAFManifest->rebaseBaseSamples;
        for (const auto& m : markers.markers)
            job.edited.markers.push_back({m.comment, reel + samples(m.frame), {"CommentMarker"}});
        // The reels' own markers come first, then these in order: the third of them is refused.
        names.road.standIn.host().stage(ptsl::CId_CreateMemoryLocation,
                                        {.kind = standin::StagedFault::Kind::failWithoutActing,
                                         .message = "refused for the test"},
                                        5);
    });
    ASSERT_NE(run.names.client, nullptr);
    const auto session = run.names.road.session();

    const auto fx = std::find_if(session.tracks.begin(), session.tracks.end(),
                                 [](const auto& t) { return t.name == "FX"; });
    ASSERT_NE(fx, session.tracks.end()) << namesListed(run.landed);
    EXPECT_TRUE(fx->isFolder()) << "the template's folder keeps its name";
    EXPECT_THAT(run.landed, ::testing::Not(::testing::Contains("FX.1")));
    for (const auto& c : session.clips) {
        const auto on = std::find_if(session.tracks.begin(), session.tracks.end(),
                                     [&](const auto& t) { return t.name == c.track; });
        EXPECT_TRUE(on != session.tracks.end() && !on->isFolder()) << c.name << " on " << c.track;
    }
    EXPECT_THAT(run.outcome.warnings(), ::testing::Not(::testing::Contains(::testing::HasSubstr("staging track"))));

    const auto at = [&](const std::string& name) -> std::optional<std::int64_t> {
        for (const auto& m : session.memoryLocations)
            if (m.name == name) return m.start;
        return std::nullopt;
    };
    const auto reel = at(markers.name);
    ASSERT_TRUE(reel.has_value()) << "the second reel's marker; " << ::testing::PrintToString(run.outcome.warnings());
    for (const auto& m : markers.markers) {
        if (m.comment == refused) {
            EXPECT_FALSE(at(m.comment).has_value()) << m.comment;
            continue;
        }
        const auto landed = at(m.comment);
        ASSERT_TRUE(landed.has_value()) << m.comment;
        EXPECT_NEAR(static_cast<double>(*landed - *reel), static_cast<double>(samples(m.frame)), 1.0) << m.comment;
    }
    EXPECT_THAT(run.outcome.warnings(),
                ::testing::Contains(::testing::AllOf(::testing::HasSubstr("1 marker(s) of the AAFs"),
                                                     ::testing::HasSubstr("\"" + refused + "\""))));
    EXPECT_EQ(run.names.daemon.shutDown(*run.names.client), 0) << run.names.daemon.systemLogEnd();
}

} // namespace
} // namespace kadro::testing
