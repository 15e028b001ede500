// The colours an import paints, through the daemon program over the stand-in, under each colour style:
// every audio track of the session shows the colour the panel previews for it (the palette colour of
// the cell its category settings give it), and with the factory settings dialogue, music and effects
// land red, green and cyan.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "StandIns/ProTools/Session/StandInPalette.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kadro::testing {
namespace {

const ProToolsSessionIdentity colourReel{"Colours", "/Sessions/Colours/Colours.ptx"};
using Style = ImportSettings::ColorStyle;

// Each audio track's colour in the session, ARGB; 0 for no colour.
std::map<std::string, std::uint32_t> landedColours(const standin::StandInSession& session) {
    std::map<std::string, std::uint32_t> out;
    for (const auto& t : session.tracks)
        if (t.kind == standin::StandInTrack::Kind::audio)
            out[t.name] = t.colorIndex ? standin::StandInPalette::argb(*t.colorIndex) : 0;
    return out;
}

// The colour the panel shows for each audio track of the project, under the name the track lands with.
std::map<std::string, std::uint32_t> previewedColours(const Project& project,
                                                      const ImportSettings& settings) {
    std::map<std::string, std::uint32_t> out;
    for (const auto& t : project.tracks)
        if (t.mediaType == MediaType::audio)
            out[ImportSettings::apply(settings.namingStyle, t.name)] =
                TrackPaint::ofTrack(settings.categorySettings, settings.colorStyle, project.clipTags(t),
                                    t.category)
                    .argb();
    return out;
}

class LandedColours : public ::testing::TestWithParam<Style> {};

TEST_P(LandedColours, EachTrackLandsInTheColourThePanelShows) {
    DaemonProgram daemon;
    const auto aaf = morvane::fixtures::FixtureWriter::write(
                         morvane::fixtures::PipelineFixtures::dialogFXOld(), daemon.folder / "aaf")
                         .aaf;
    RoadStandIn road(daemon, colourReel);
    road.openEmpty(colourReel, standin::StandInTimecodeRate(25));
    auto client = daemon.start(120s);
    ASSERT_NE(client, nullptr) << daemon.systemLog();
    ImportSettings settings;
    settings.colorStyle = GetParam();
    const auto classified = trustReadAndClassify(*client, aaf, settings);
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;

    client->command(KadroCommand::runJob, 4, roadJob(classified.project, settings, aaf, colourReel));
    const auto outcome = client->answer(4).value<ImportOutcome>();
    for (const auto& step : outcome.progress.steps)
        EXPECT_EQ(step.state, JobProgress::StepState::completed)
            << step.id << ": " << step.message.value_or("");

    const auto landed = landedColours(road.session());
    const auto previewed = previewedColours(classified.project, settings);
    ASSERT_FALSE(previewed.empty());
    for (const auto& [name, argb] : previewed) {
        const auto found = landed.find(name);
        ASSERT_NE(found, landed.end()) << name << " is not in the session";
        EXPECT_EQ(found->second, argb)
            << name << std::hex << ": landed " << found->second << ", panel " << argb;
    }
    if (GetParam() == Style::colorPalette) {
        std::set<std::uint32_t> distinct;
        for (const auto& [name, argb] : previewed)
            distinct.insert(argb);
        EXPECT_GE(distinct.size(), 2u) << "dialogue and effects share a colour";
    }
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(ColourStyles, LandedColours,
                         ::testing::Values(Style::colorPalette, Style::proToolsDefault, Style::none),
                         [](const ::testing::TestParamInfo<Style>& info) {
                             return std::string(enumText(info.param));
                         });

// The factory categories' tracks as the sound editor sees them: dialogue red, music green, effects cyan.
TEST(LandedColourTable, FactoryCategoriesLandRedGreenAndCyan) {
    const auto& factory = CategorySettings::factory();
    const auto landed = [&](ClipCategory c) {
        return TrackPaint::ofCategory(factory, Style::colorPalette, c).argb();
    };
    const auto hueOf = [](std::uint32_t argb) {
        const int r = int(argb >> 16 & 0xFF), g = int(argb >> 8 & 0xFF), b = int(argb & 0xFF);
        if (r > 2 * g && r > 2 * b) return "red";
        if (g > 2 * r && g > 2 * b) return "green";
        if (g > 2 * r && b > 2 * r) return "cyan";
        return "other";
    };
    EXPECT_STREQ(hueOf(landed(ClipCategory::speech)), "red");
    EXPECT_STREQ(hueOf(landed(ClipCategory::music)), "green");
    EXPECT_STREQ(hueOf(landed(ClipCategory::sfx)), "cyan");
    // The host paints what the panel shows: the stand-in's palette at each cell is the panel's.
    for (std::int64_t position = 0; position < standin::StandInPalette::count; ++position) {
        const ProToolsPaletteCell cell{position / 23 + 1, position % 23 + 1};
        EXPECT_EQ(standin::StandInPalette::argb(position), TrackPaint{cell}.argb()) << "cell " << position;
    }
}

} // namespace
} // namespace kadro::testing
