// The organise road on real files, run by the daemon program over the stand-in: for corpus AAFs with real
// track names and for generated fixtures named by category, the tracks before the road (the AAF imported
// as it is) and after it, as the stand-in's session-info text and track list show them. Each run writes its table
// to "organise-road/<source>.md" under the build folder.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/ClassifiedRoad.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroApp/Pipeline/Steps/CombineStereoStep.h"

#include "StandIns/ProTools/Session/ImportSource.h"
#include "StandIns/ProTools/Session/ImportedTracks.h"
#include "StandIns/ProTools/SessionText/SessionInfoTextWriter.h"

#include "Morvane/Models/AAFSessionPayload.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LabelTestName.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

namespace kadro::testing {
namespace build {
extern const char* const roadTableDir; // where the tables are written, given by the build
} // namespace build
namespace {

const ProToolsSessionIdentity roadReel{"Road", "/Sessions/Road/Road.ptx"};

struct RoadRow {
    std::string name;
    std::string category;
    std::string colour;
    std::string width;
    std::vector<std::size_t> clips; // per channel, from the first
};

std::string widthText(std::int64_t channels) {
    return channels == 1 ? "mono" : channels == 2 ? "stereo" : std::to_string(channels) + " ch";
}

// "3" on a mono track, "1 / 2" on a stereo one (its first channel, then its second).
std::string clipsText(const std::vector<std::size_t>& perChannel) {
    std::string out;
    for (const auto count : perChannel)
        out += (out.empty() ? "" : " / ") + std::to_string(count);
    return out;
}

std::string tableText(const std::vector<RoadRow>& rows) {
    std::ostringstream out;
    out << "| track | category | colour | width | clips per channel |\n|---|---|---|---|---|\n";
    for (const auto& r : rows)
        out << "| " << r.name << " | " << r.category << " | " << r.colour << " | " << r.width << " | "
            << clipsText(r.clips) << " |\n";
    return out.str();
}

// The session's audio tracks: names and clip rows (fades left out) on each channel from the session-info
// text, colour and width from the track list, category from `categories` by name ("-" when it has none).
std::vector<RoadRow> sessionRows(const standin::StandInSession& session,
                                 const std::map<std::string, ClipCategory>& categories) {
    standin::SessionInfoTextWriter::Options options;
    options.times = standin::SessionInfoTextWriter::TimeFormat::samples;
    const auto text = norvi::protools::SessionTextParser::parse(
        standin::SessionInfoTextWriter::write(session, options), session.path);
    std::vector<RoadRow> rows;
    for (const auto& t : text.tracks) {
        const auto track = std::find_if(session.tracks.begin(), session.tracks.end(),
                                        [&](const standin::StandInTrack& s) { return s.name == t.name; });
        if (track == session.tracks.end() || track->kind != standin::StandInTrack::Kind::audio) continue;
        RoadRow row{t.name, "-", "none", widthText(track->channels()),
                    std::vector<std::size_t>(static_cast<std::size_t>(track->channels()), 0)};
        if (const auto c = categories.find(t.name); c != categories.end()) row.category = enumText(c->second);
        if (track->colorIndex) row.colour = "palette " + std::to_string(*track->colorIndex);
        for (const auto& r : t.rows)
            if (r.channel >= 1 && r.channel <= track->channels() && !r.clipName.starts_with("("))
                ++row.clips[static_cast<std::size_t>(r.channel - 1)];
        rows.push_back(std::move(row));
    }
    return rows;
}

// Before the road: the AAF as a plain session-data import leaves it in an empty session of the reel.
std::vector<RoadRow> rowsBefore(const fs::path& aaf) {
    standin::StandInSession session;
    session.name = roadReel.name;
    session.path = roadReel.path;
    session.timecodeRate = standin::StandInTimecodeRate(30, true, true);
    standin::ImportedTracks::Rules rules;
    rules.options.match = standin::SessionImportOptions::Match::asNewTracks;
    rules.options.forceToSessionFormat = true;
    standin::ImportedTracks::add(session, standin::ImportSource::fromAAF(aaf.string()), rules);
    return sessionRows(session, {});
}

// After the road: the stand-in's session, each track with the category the classified project gave it;
// a stereo track merged from a pair, under the pair's base name, with the pair's category.
std::vector<RoadRow> rowsAfter(const standin::StandInSession& session, const Project& classified,
                               const ImportSettings& settings) {
    const auto styled = [&](const std::string& name) {
        return ImportSettings::apply(settings.namingStyle, name);
    };
    std::map<std::string, ClipCategory> categories;
    for (const auto& t : classified.tracks)
        categories[styled(t.name)] = t.category;
    for (const auto& pair :
         CombineStereoStep::explicitPairs(classified, [&](const Track& t) { return styled(t.name); }))
        categories.try_emplace(styled(pair.base), pair.category.value_or(ClipCategory::others));
    return sessionRows(session, categories);
}

struct RoadSource {
    std::string label;
    std::function<fs::path(const fs::path& folder)> write;
};

void PrintTo(const RoadSource& source, std::ostream* os) { *os << source.label; }

class OrganiseRoad : public ::testing::TestWithParam<RoadSource> {};

TEST_P(OrganiseRoad, TracksBeforeAndAfterTheRoad) {
    KADRO_REQUIRE_CORPUS(corpus);
    DaemonProgram daemon;
    const fs::path aaf = GetParam().write(daemon.folder.path());
    ASSERT_TRUE(fs::is_regular_file(aaf)) << aaf;
    const ImportSettings settings;
    ClassifiedRoad opened(daemon, roadReel, aaf, settings, 600s);
    auto& [road, client, classified] = opened;
    ASSERT_NE(client, nullptr);
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;

    const auto job = roadJob(classified.project, settings, aaf, roadReel);
    client->command(KadroCommand::runJob, 4, job);
    const auto outcome = client->answer(4).value<ImportOutcome>();
    std::ostringstream steps;
    for (const auto& step : outcome.progress.steps)
        steps << "- " << step.id << ": " << enumText(step.state) << (step.message ? " (" + *step.message + ")" : "")
              << "\n";
    for (const auto& warning : outcome.warnings())
        steps << "- warning: " << warning << "\n";

    const auto before = rowsBefore(aaf);
    const auto after = rowsAfter(road.session(), classified.project, settings);
    std::ostringstream table;
    table << "### " << GetParam().label << "\n\nBefore the road (the AAF imported as it is):\n\n"
          << tableText(before) << "\nAfter the road (stand-in session):\n\n"
          << tableText(after) << "\nSteps:\n\n"
          << steps.str() << "\n";
    std::cout << table.str();
    const fs::path out = fs::path(build::roadTableDir) / (GetParam().label + ".md");
    fs::create_directories(out.parent_path());
    std::ofstream(out) << table.str();

    EXPECT_FALSE(after.empty()) << "the road left no audio track";
    for (const auto& step : outcome.progress.steps)
        EXPECT_NE(step.state, JobProgress::StepState::failed) << step.id << ": " << step.message.value_or("");
    for (const auto& warning : outcome.warnings())
        EXPECT_EQ(warning.find("are not in the session after the import"), std::string::npos) << warning;
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

// A private copy of a corpus AAF: the road writes its renamed copy beside the file it reads.
fs::path corpusAAF(const std::string& name, const fs::path& folder) {
    const fs::path copy = folder / "corpus" / name;
    fs::create_directories(copy.parent_path());
    fs::copy_file(corpusDir() / "aaf/libaaf/aaf" / name, copy);
    return copy;
}

fs::path fixture(const morvane::fixtures::FixtureScenario& scenario, const fs::path& folder) {
    return morvane::fixtures::FixtureWriter::write(scenario, folder / "fixtures").aaf;
}

INSTANTIATE_TEST_SUITE_P(
    RealNamesAndCategoryFixtures, OrganiseRoad,
    ::testing::Values(
        RoadSource{"Resolve 18.5", [](const fs::path& f) { return corpusAAF("Resolve 18.5.aaf", f); }},
        RoadSource{"Resolve 17.4.6", [](const fs::path& f) { return corpusAAF("Resolve 17.4.6.aaf", f); }},
        RoadSource{"LogicPro 10.7.4", [](const fs::path& f) { return corpusAAF("LogicPro 10.7.4.5614.AAF", f); }},
        RoadSource{"fixture dialogFXOld",
                   [](const fs::path& f) { return fixture(morvane::fixtures::PipelineFixtures::dialogFXOld(), f); }},
        RoadSource{"fixture stereoPairs",
                   [](const fs::path& f) { return fixture(morvane::fixtures::PipelineFixtures::stereoPairs(), f); }}),
    LabelTestName{});

// One road of `aaf` with `settings` through the daemon program over the stand-in: the job's outcome and
// the session's audio tracks after it.
struct RoadRun {
    ImportOutcome outcome;
    std::vector<RoadRow> after;
};

RoadRun runRoad(DaemonProgram& daemon, const fs::path& aaf, const ImportSettings& settings) {
    ClassifiedRoad opened(daemon, roadReel, aaf, settings, 600s);
    auto& [road, client, classified] = opened;
    EXPECT_NE(client, nullptr);
    if (!client) return {};
    EXPECT_FALSE(classified.failure.has_value()) << classified.failure.value_or("");
    client->command(KadroCommand::runJob, 4, roadJob(classified.project, settings, aaf, roadReel));
    RoadRun run{client->answer(4).value<ImportOutcome>(), {}};
    run.after = rowsAfter(road.session(), classified.project, settings);
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
    // Shut down within the analytics linger, the daemon still delivers the job's report on its way out.
    const auto events = road.analytics.events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const Json& event) { return event.value("event", "") == "session_processed"; }));
    return run;
}

// Every -L/-R pair of the LogicPro 10.7.4 corpus export is combined whatever its category: with the
// factory settings the tone and the silent take folder (unknown) are stereo tracks like the dialogue;
// with no category merging all ten sides stay mono.
TEST(OrganiseRoadPairs, EveryPairOfTheLogicProExportIsCombinedWhateverItsCategory) {
    KADRO_REQUIRE_CORPUS(corpus);
    for (const bool merging : {false, true}) {
        DaemonProgram daemon;
        const auto aaf = corpusAAF("LogicPro 10.7.4.5614.AAF", daemon.folder.path());
        ImportSettings settings;
        if (!merging) settings.categorySettings.categoryRows.clear();
        const auto run = runRoad(daemon, aaf, settings);
        std::size_t stereo = 0, sides = 0;
        for (const auto& row : run.after) {
            stereo += row.width == "stereo";
            sides += row.name.ends_with("_L") || row.name.ends_with("_R");
            EXPECT_NE(row.category, "-") << row.name << " shows no category\n" << tableText(run.after);
        }
        EXPECT_EQ(stereo, merging ? 5u : 0u) << tableText(run.after);
        EXPECT_EQ(sides, merging ? 0u : 10u) << tableText(run.after);
    }
}

// A 5.1 and a 7.1 track arrive whole: some track of the session carries the clip on each of its six or
// eight channels.
TEST(OrganiseRoadSurround, TheSurroundTracksOfAnAAFArriveOnEveryChannel) {
    KADRO_REQUIRE_CORPUS(corpus);
    for (const auto& [name, channels] :
         {std::pair{"DR_Multichannel_5.1_single_source.aaf", std::size_t{6}},
          std::pair{"DR_Multichannel_7.1_single_source.aaf", std::size_t{8}}}) {
        DaemonProgram daemon;
        const auto run = runRoad(daemon, corpusAAF(name, daemon.folder.path()), ImportSettings{});
        EXPECT_TRUE(std::any_of(run.after.begin(), run.after.end(),
                                [&](const RoadRow& row) {
                                    return row.clips.size() == channels &&
                                           std::all_of(row.clips.begin(), row.clips.end(),
                                                       [](std::size_t n) { return n == 1; });
                                }))
            << name << "\n"
            << tableText(run.after);
        for (const auto& step : run.outcome.progress.steps)
            EXPECT_NE(step.state, JobProgress::StepState::failed) << name << " " << step.id;
    }
}

} // namespace
} // namespace kadro::testing
