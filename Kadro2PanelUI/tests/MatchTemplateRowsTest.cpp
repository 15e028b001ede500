// Template-match rows: which tracks pair into one row, the row's colour and default template track from
// its clips' tags, source-AAF groups, and the two edits a pick makes.
#include "Kadro2PanelUI/Core/Pipeline/MatchTemplateRows.h"
#include "KadroApp/TrackShaping/TrackColorPlan.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

#include <gtest/gtest.h>

#include <map>

namespace kadro {
namespace {

using MatchRowList = std::vector<MatchTemplateRows::Row>;

constexpr std::uint32_t matchLavColor = 0xFF1C4AFCu; // row 1, column 22

// Speech combines mono pairs and routes to "DX"; music does not combine and routes to "MX"; the custom
// speech subcategory "lav" has a colour and routes to "DX Lav".
CategorySettings matchSettings() {
    // The last field of each row is the combining choice: true for speech, false for music, and
    // unset for "lav", which states neither. Speech tracks whose clips are tagged "lav" still pair
    // up in the tests below, so a subcategory without a choice of its own does not stop its
    // category's pairing.
    CategorySettings s;
    s.categoryRows[ClipCategory::speech] = {std::nullopt, std::nullopt, std::nullopt, "DX", true};
    s.categoryRows[ClipCategory::music] = {std::nullopt, std::nullopt, std::nullopt, "MX", false};
    s.customBuckets["lav"] = ClipCategory::speech;
    s.bucketRows["lav"] = {std::nullopt, matchLavColor, ProToolsPaletteCell{1, 22}, "DX Lav", std::nullopt};
    return s;
}

struct MatchTrackSpec {
    std::string name;
    ClipCategory category = ClipCategory::speech;
    MediaType media = MediaType::audio;
    // One clip is made for each element. A std::nullopt element is a clip without a tag, while an
    // empty list is a track without clips; the rows treat these two differently, so they can't
    // stand in for each other.
    std::vector<std::optional<std::string>> clipTags{};
    std::optional<std::string> sourceAAF{};
};

// Tracks keep the order of the specs, so a test may find a track's id by its position in the list.
// The ids themselves are random on each run, which is why expectations compare names or look ids
// up in the project.
Project matchProject(const std::vector<MatchTrackSpec>& specs) {
    Project p;
    for (const auto& spec : specs) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = spec.name;
        t.category = spec.category;
        t.mediaType = spec.media;
        t.sourceAAFName = spec.sourceAAF;
        for (const auto& tag : spec.clipTags) {
            Clip c;
            c.id = EntityID<Clip>{Uuid::random()};
            c.subcategoryID = tag;
            // The project's map holds the clip itself and the track only a placement with its id.
            // Both must be filled in, or a track's tags could not be reached from the track.
            p.clips[c.id] = c;
            // Clips of one track all sit at position 0. The tests here depend on tags and on
            // whether there are clips, not on where they lie.
            t.clips.push_back(PlacedClip{c.id, 0});
        }
        p.tracks.push_back(t);
    }
    return p;
}

// Each row as its name and its members' names.
std::vector<std::pair<std::string, std::vector<std::string>>> matchRowNames(const MatchRowList& rows,
                                                                            const Project& p) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& row : rows) {
        std::vector<std::string> members;
        for (const auto& id : row.members)
            members.push_back(p.track(id)->name);
        // A row takes its id from its first member, which for a pair is the left track even where
        // the right one is listed first. Reading front() also needs at least one member in the
        // row.
        EXPECT_EQ(row.id, row.members.front());
        out.emplace_back(row.name, members);
    }
    return out;
}

TEST(MatchTemplateRowsTest, PairsOnlyMatchingSideSuffixesInCombiningCategories) {
    using S = MatchTrackSpec;
    using Rows = std::vector<std::pair<std::string, std::vector<std::string>>>;
    const auto music = ClipCategory::music;
    struct Case {
        const char* name;
        std::vector<S> tracks;
        Rows rows;
    };
    // The expected rows list members left before right, whatever the order of the tracks. A pair
    // needs the same separator on both sides: "Amb_L" and "Amb.R" stay two rows. It also needs
    // something before the suffix: "_L" and "_R" would leave an empty base name, so they stay
    // single. Where the letter case differs, the left track's spelling names the row, so "Amb_L"
    // with "AMB_R" shows "Amb".
    const std::vector<Case> cases{
        {"pair at the left's place",
         {{"Dialog"}, {"Amb_L"}, {"Amb_R"}},
         {{"Dialog", {"Dialog"}}, {"Amb", {"Amb_L", "Amb_R"}}}},
        {"right listed first", {{"Amb_R"}, {"Amb_L"}}, {{"Amb", {"Amb_L", "Amb_R"}}}},
        {"category without combining",
         {{"Amb_L", music}, {"Amb_R", music}},
         {{"Amb_L", {"Amb_L"}}, {"Amb_R", {"Amb_R"}}}},
        {"case ignored", {{"FX.l"}, {"fx.R"}}, {{"FX", {"FX.l", "fx.R"}}}},
        {"case ignored across names", {{"Amb_L"}, {"AMB_R"}}, {{"Amb", {"Amb_L", "AMB_R"}}}},
        {"suffix kinds must agree", {{"Amb_L"}, {"Amb.R"}}, {{"Amb_L", {"Amb_L"}}, {"Amb.R", {"Amb.R"}}}},
        {"left alone", {{"A_L"}}, {{"A_L", {"A_L"}}}},
        {"right alone", {{"A_R"}}, {{"A_R", {"A_R"}}}},
        {"right's left in another category", {{"X_L", music}, {"X_R"}}, {{"X_L", {"X_L"}}}},
        {"two-character names", {{"_L"}, {"_R"}}, {{"_L", {"_L"}}, {"_R", {"_R"}}}},
        {"video never shows",
         {{"Pic_L", ClipCategory::speech, MediaType::video},
          {"Pic_R", ClipCategory::speech, MediaType::video}},
         {}},
        {"other suffix families stay single",
         {{"Amb Left"}, {"Amb Right"}},
         {{"Amb Left", {"Amb Left"}}, {"Amb Right", {"Amb Right"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto project = matchProject(c.tracks);
        EXPECT_EQ(matchRowNames(MatchTemplateRows::rows(project, matchSettings()), project), c.rows);
    }
    // Having no project at all is a valid input and gives no rows.
    EXPECT_TRUE(MatchTemplateRows::rows(std::nullopt, matchSettings()).empty());
}

// The rows show the names the session will give the tracks: the style applied, side suffixes kept in
// their case, a pair's base taken from the styled left name; pairing still reads the tracks' own names.
TEST(MatchTemplateRowsTest, RowsShowTheNamesTheSessionWillGive) {
    using Rows = std::vector<std::pair<std::string, std::vector<std::string>>>;
    const auto project = matchProject({{"DX BOOM"}, {"UNKNOWN 1_L"}, {"UNKNOWN 1_R"}, {"AMB_L", ClipCategory::music}});
    // Title casing turns "UNKNOWN 1_L" into "Unknown 1_L", and taking off "_L" leaves "Unknown 1"
    // for the pair. "AMB_L" is music, so it stays single and its shown name keeps the suffix. The
    // member names come from the project and so stay unstyled.
    EXPECT_EQ(matchRowNames(MatchTemplateRows::rows(project, matchSettings(), ImportSettings::NamingStyle::titleCasing),
                            project),
              (Rows{{"Dx Boom", {"DX BOOM"}}, {"Unknown 1", {"UNKNOWN 1_L", "UNKNOWN 1_R"}}, {"Amb_L", {"AMB_L"}}}));
    // A kept name (the session's own on an organise) stands exactly, as it lands.
    EXPECT_EQ(matchRowNames(MatchTemplateRows::rows(project, matchSettings(), ImportSettings::NamingStyle::titleCasing,
                                                    ImportSettings::ColorStyle::colorPalette, {"DX BOOM"}),
                            project)
                  .front()
                  .first,
              "DX BOOM");
}

TEST(MatchTemplateRowsTest, ColourAndDefaultComeFromThePairsTags) {
    const auto sp = ClipCategory::speech;
    const auto settings = matchSettings();
    // The three clips of the Lav pair all carry "lav", one on the left and two on the right, so
    // the tag speaks for the row. The Boom pair has one tagged and one untagged clip. Score has no
    // clips at all.
    const auto project = matchProject({{"Lav_L", sp, MediaType::audio, {"lav"}, "Reel 1"},
                                       {"Lav_R", sp, MediaType::audio, {"lav", "lav"}, "Reel 2"},
                                       {"Boom_L", sp, MediaType::audio, {"lav"}},
                                       {"Boom_R", sp, MediaType::audio, {std::nullopt}},
                                       {"Score", ClipCategory::music}});
    const auto rows = MatchTemplateRows::rows(project, settings);
    // Five tracks make three rows, two speech pairs and Score. The check is an ASSERT because the
    // lines after it index into the rows.
    ASSERT_EQ(rows.size(), 3u);

    EXPECT_EQ(rows[0].colorARGB, matchLavColor);
    EXPECT_EQ(rows[0].categoryDefault, "DX Lav");
    EXPECT_EQ(rows[0].category, sp);
    // The halves name different AAFs, and the row takes the left member's.
    EXPECT_EQ(rows[0].sourceAAFName, "Reel 1");
    // The right half's untagged clip disagrees with the left's tag: the category decides.
    EXPECT_EQ(rows[1].colorARGB, CategorySettings::defaultColor(sp));
    EXPECT_EQ(rows[1].categoryDefault, "DX");
    // Without clips there are no tags to agree, so music's own colour and its "MX" routing apply.
    EXPECT_EQ(rows[2].colorARGB, CategorySettings::defaultColor(ClipCategory::music));
    EXPECT_EQ(rows[2].categoryDefault, "MX");
}

// A track without clips whose category is unknown keeps its own colour in the session (the job does not
// paint it): its row shows no colour of ours. Given a category, an empty track is painted and shown so.
TEST(MatchTemplateRowsTest, RowsShowNoColourWhereTheJobPaintsNone) {
    const auto project = matchProject({{"Spare", ClipCategory::unknown},
                                       {"Clips", ClipCategory::unknown, MediaType::audio, {std::nullopt}},
                                       {"Empty DX", ClipCategory::speech}});
    const auto rows = MatchTemplateRows::rows(project, matchSettings());
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> painted;
    // The plan of what the session paints serves as the reference here: a row may show a colour
    // only for a track that has an entry in it. With the naming function returning t.name, the
    // entries can be compared by the tracks' own names.
    for (const auto& e :
         TrackColorPlan::entries(project, matchSettings(), ImportSettings::ColorStyle::colorPalette,
                                 [](const Track& t) { return t.name; }))
        painted.push_back(e.name);
    EXPECT_EQ(painted, (std::vector<std::string>{"Clips", "Empty DX"}));
    // Zero stands for no colour in a row.
    EXPECT_EQ(rows[0].colorARGB, 0u);
    // One untagged clip is enough for a track of unknown category to be painted, so this row must
    // show the same paint the settings give that category.
    EXPECT_EQ(rows[1].colorARGB,
              TrackPaint::ofCategory(matchSettings(), ImportSettings::ColorStyle::colorPalette,
                                     ClipCategory::unknown)
                  .argb());
    // Guards the comparison above: if the unknown category's paint were 0 too, it could not be
    // told from a row without colour.
    EXPECT_NE(rows[1].colorARGB, 0u);
    EXPECT_EQ(rows[2].colorARGB, CategorySettings::defaultColor(ClipCategory::speech));
}

// An organise reads the template's own tracks too; the job never routes them, so each row lands on the
// template track it is, in any letter case, not on its category's.
TEST(MatchTemplateRowsTest, TheTemplatesOwnTracksLandOnThemselves) {
    const auto project = matchProject({{"Dx Lav", ClipCategory::speech}, {"mx", ClipCategory::music},
                                       {"Boom", ClipCategory::speech, MediaType::audio, {"lav"}}});
    const auto rows = MatchTemplateRows::rows(project, matchSettings());
    ASSERT_EQ(rows.size(), 3u);
    // The track has no clips and so no tag; only its name leads to "DX Lav". Its category alone
    // would have given "DX".
    EXPECT_EQ(rows[0].categoryDefault, "DX Lav") << "not the category's DX";
    // The answer has the template's spelling "MX", not the track's "mx", because routing values
    // are compared and stored as template names.
    EXPECT_EQ(rows[1].categoryDefault, "MX");
    // "Boom" is no template track, so the usual order applies and its clip's tag decides.
    EXPECT_EQ(rows[2].categoryDefault, "DX Lav");
}

TEST(MatchTemplateRowsTest, GroupHeadersWhereTheSourceAAFChanges) {
    // Only the source names of these rows are filled in, since nothing else bears on where a group
    // starts.
    MatchRowList rows(5);
    const std::vector<std::optional<std::string>> sources{"A", "A", std::nullopt, "B", "B"};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].sourceAAFName = sources[i];
    std::vector<std::int64_t> starts;
    // Runs from one before the first row to one past the last of the five, so that an index
    // outside the list is checked to answer false rather than read a row.
    for (std::int64_t i = -1; i <= 5; ++i)
        if (MatchTemplateRows::startsGroup(rows, i)) starts.push_back(i);
    // Row 0 starts "A" and row 3 starts "B". Row 1 repeats its neighbour's name. Row 2 differs
    // from the row above it but has no name, so there is nothing to head a group with.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{0, 3}));

    // With the first row nameless, being first is not enough to start a group; the first named row
    // after it does.
    rows[0].sourceAAFName.reset();
    rows[1].sourceAAFName = "B";
    EXPECT_FALSE(MatchTemplateRows::startsGroup(rows, 0));
    EXPECT_TRUE(MatchTemplateRows::startsGroup(rows, 1));
}

TEST(MatchTemplateRowsTest, AssigningRoutesEveryMemberAndKeepsOtherTracks) {
    const auto project = matchProject({{"Amb_L"}, {"Amb_R"}, {"Dialog"}});
    const auto rows = MatchTemplateRows::rows(project, matchSettings());
    ASSERT_EQ(rows.size(), 2u);
    const auto &left = project.tracks[0].id, &right = project.tracks[1].id, &dialog = project.tracks[2].id;
    // The right half has no entry at the start, so the expectations below also show that assigning
    // adds missing members and does not only rewrite existing ones.
    const MatchTemplateRows::Routings table{{left, "DX"}, {dialog, "Dialog"}};

    const MatchRowList pair{rows[0]};
    // A pick of std::nullopt writes an empty routing for both members instead of erasing their
    // entries: left goes from "DX" to "" and right gains "". The dialog track is not in the picked
    // rows and keeps its routing.
    EXPECT_EQ(MatchTemplateRows::routings(table, std::nullopt, pair),
              (MatchTemplateRows::Routings{{left, ""}, {right, ""}, {dialog, "Dialog"}}));
    EXPECT_EQ(MatchTemplateRows::routings(table, "FX", pair),
              (MatchTemplateRows::Routings{{left, "FX"}, {right, "FX"}, {dialog, "Dialog"}}));
    // With no rows picked, the table comes back unchanged even though a target is given.
    EXPECT_EQ(MatchTemplateRows::routings(table, "FX", {}), table);
}

TEST(MatchTemplateRowsTest, RecategorisesOnlyRowsThePickMovesElsewhere) {
    const auto settings = matchSettings();
    const auto project = matchProject({{"Line"},
                                       {"Score", ClipCategory::music},
                                       {"Stinger", ClipCategory::music},
                                       {"Cue_L", ClipCategory::music},
                                       {"Cue_R", ClipCategory::music}});
    // Not const, since one row's default is overwritten below. The five tracks stay five rows:
    // Cue_L and Cue_R are music, which does not combine.
    auto rows = MatchTemplateRows::rows(project, settings);
    ASSERT_EQ(rows.size(), 5u);
    rows[2].categoryDefault = "DX"; // a music row whose tags already route to DX
    const auto& ids = project.tracks;
    using Re = MatchTemplateRows::Recategorisation;
    struct Case {
        const char* name;
        std::optional<std::string> pick;
        MatchRowList rows;
        std::optional<Re> result;
    };
    // In "another category", the pick "DX" belongs to speech. Row 0 is speech already and row 2
    // has "DX" as its default, so only Score, ids[1], is moved. In "music pick" it is the other
    // way round: Score is at home in "MX" and Line, ids[0], moves to music. When no row is left to
    // move, the result is std::nullopt, not a change with an empty list.
    const std::vector<Case> cases{
        {"nothing picked", std::nullopt, rows, std::nullopt},
        {"empty pick", "", rows, std::nullopt},
        {"no category routes there", "Foley", rows, std::nullopt},
        {"own category", "DX", {rows[0]}, std::nullopt},
        {"default already there", "DX", {rows[2]}, std::nullopt},
        {"another category", "DX", {rows[0], rows[1], rows[2]}, Re{ClipCategory::speech, {ids[1].id}}},
        {"all members of the moved rows",
         "DX",
         {rows[3], rows[4]},
         Re{ClipCategory::speech, {ids[3].id, ids[4].id}}},
        {"music pick", "MX", {rows[0], rows[1]}, Re{ClipCategory::music, {ids[0].id}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchTemplateRows::recategorisation(c.pick, c.rows, settings), c.result);
    }
}

} // namespace
} // namespace kadro
