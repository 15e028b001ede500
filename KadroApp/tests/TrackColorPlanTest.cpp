// The colour plan: which tracks and template folders get which palette cell, grouped by cell, and
// where a cell sits in the palette Pro Tools reports.
#include "KadroApp/TrackShaping/TrackColorPlan.h"
#include "KadroApp/tests/ListedTrack.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::listedTrack;
using Style = ImportSettings::ColorStyle;
using Cell = ProToolsPaletteCell;
using ColorEntry = TrackColorPlan::Entry;
using Kind = ProToolsTrackInfo::Kind;

CategoryRowSettings colorRow(std::optional<std::uint32_t> color, std::optional<Cell> cell,
                             std::optional<std::string> templateTrack = std::nullopt) {
    CategoryRowSettings row;
    row.color = color;
    row.proToolsColor = cell;
    row.templateTrack = templateTrack;
    return row;
}

// Speech on (1,8), music (1,15), sfx (1,21); "fx-foley" on (2,5) with its own template track.
CategorySettings colorSettings() {
    CategorySettings s;
    s.categoryRows = {
        {ClipCategory::speech, colorRow(0xFFAA0000, Cell{1, 8}, "Dx")},
        {ClipCategory::music, colorRow(0xFF00AA00, Cell{1, 15}, "MX")},
        {ClipCategory::sfx, colorRow(0xFF0000AA, Cell{1, 21}, "Foley")},
        {ClipCategory::unknown, colorRow(0, Cell{3, 23})},
    };
    s.bucketRows = {{"fx-foley", colorRow(0xFF123456, Cell{2, 5}, "Foley")},
                    {"fx-ambience", colorRow(std::nullopt, std::nullopt, "BG")}};
    return s;
}

struct ColorProject {
    Project project;
    Track& track(const std::string& name, ClipCategory category, std::vector<std::optional<std::string>> tags = {},
                 MediaType media = MediaType::audio) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = t.proToolsName = name;
        t.category = category;
        t.mediaType = media;
        for (const auto& tag : tags) {
            Clip clip;
            clip.subcategoryID = tag;
            const EntityID<Clip> id{Uuid::random()};
            project.clips.emplace(id, clip);
            t.clips.push_back({id, 0});
        }
        project.tracks.push_back(t);
        return project.tracks.back();
    }
};

std::string byProToolsName(const Track& t) {
    return t.proToolsName;
}

TEST(TrackColorPlan, EntriesFollowProjectOrderStyleAndClipTags) {
    ColorProject b;
    b.track("Dialog", ClipCategory::speech);
    b.track("Picture", ClipCategory::video, {}, MediaType::video);
    b.track("Steps", ClipCategory::sfx, {"fx-foley", "fx-foley"});
    b.track("Mixed", ClipCategory::sfx, {"fx-foley", std::nullopt});
    b.track("Dialog", ClipCategory::music); // same live name: the first track wins
    b.track("Noise", ClipCategory::unknown, {std::nullopt}); // colour 0
    b.track("Spare", ClipCategory::unknown);                 // no clips, no category: left as it is
    // A placed clip missing from the clip table counts as untagged.
    b.track("Lost", ClipCategory::sfx).clips.push_back({EntityID<Clip>{Uuid::random()}, 0});
    const auto s = colorSettings();

    const std::vector<ColorEntry> palette = {{"Dialog", Cell{1, 8}},  {"Steps", Cell{2, 5}},
                                             {"Mixed", Cell{1, 21}},  {"Noise", std::nullopt},
                                             {"Lost", Cell{1, 21}}};
    EXPECT_EQ(TrackColorPlan::entries(b.project, s, Style::colorPalette, byProToolsName), palette);

    for (const auto style : {Style::proToolsDefault, Style::none}) {
        const auto entries = TrackColorPlan::entries(b.project, s, style, byProToolsName);
        ASSERT_EQ(entries.size(), palette.size());
        for (const auto& e : entries)
            EXPECT_EQ(e.cell, style == Style::none ? std::nullopt : std::optional(Cell{3, 22})) << e.name;
    }

    // Live names come from the caller; a video-only project has nothing to colour.
    const auto renamed = TrackColorPlan::entries(b.project, s, Style::colorPalette,
                                                 [](const Track& t) { return t.name + " 1"; });
    EXPECT_EQ(renamed.front().name, "Dialog 1");
    ColorProject video;
    video.track("Picture", ClipCategory::video, {}, MediaType::video);
    EXPECT_TRUE(TrackColorPlan::entries(video.project, s, Style::colorPalette, byProToolsName).empty());
}

TEST(TrackColorPlan, TemplateEntriesWalkTheirFivePasses) {
    const auto s = colorSettings();
    const std::vector<ProToolsTrackInfo> live = {
        listedTrack("MX", Kind::audio),
        listedTrack("SFX Folder", Kind::basicFolder),
        listedTrack("Foley", Kind::audio, "SFX Folder"),
        listedTrack("BG", Kind::audio, "SFX Folder"),
        listedTrack("Stems", Kind::routingFolder),
        listedTrack("Dx", Kind::audio, "Stems"),
        listedTrack("Unrelated", Kind::audio, "Stems"),
        listedTrack("MX", Kind::audio), // repeated in the session: each occurrence gets its entry
    };
    const struct {
        const char* what;
        Style style;
        std::set<std::string> taken;
        std::vector<ColorEntry> expected;
    } cases[] = {
        // Foley takes its subcategory row's cell (pass 1 before pass 2); BG falls back to its category's
        // row; the folder of sfx templates only takes the sfx cell; results follow the session order.
        {"palette",
         Style::colorPalette,
         {},
         {{"MX", Cell{1, 15}},
          {"SFX Folder", Cell{1, 21}, true},
          {"Foley", Cell{2, 5}},
          {"BG", Cell{1, 21}},
          {"Stems", Cell{1, 8}, true},
          {"Dx", Cell{1, 8}},
          {"MX", Cell{1, 15}}}},
        // A taken template name gets no entry and does not count for its folder, nor does a taken folder.
        {"taken",
         Style::colorPalette,
         {"Dx", "SFX Folder"},
         {{"MX", Cell{1, 15}}, {"Foley", Cell{2, 5}}, {"BG", Cell{1, 21}}, {"MX", Cell{1, 15}}}},
        {"default",
         Style::proToolsDefault,
         {"MX", "Dx"},
         {{"SFX Folder", Cell{3, 22}, true}, {"Foley", Cell{3, 22}}, {"BG", Cell{3, 22}}}},
        {"none",
         Style::none,
         {"MX", "Dx", "SFX Folder"},
         {{"Foley", std::nullopt}, {"BG", std::nullopt}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackColorPlan::templateEntries(s, c.style, live, c.taken), c.expected) << c.what;
}

TEST(TrackColorPlan, FolderOfTwoCategoriesAndAbsentTemplatesGetNothing) {
    const auto s = colorSettings();
    const std::vector<ProToolsTrackInfo> live = {
        listedTrack("Mixed", Kind::basicFolder),
        listedTrack("Dx", Kind::audio, "Mixed"),
        listedTrack("MX", Kind::basicFolder, "Mixed"), // a template track that is a folder is marked so
    };
    EXPECT_EQ(TrackColorPlan::templateEntries(s, Style::colorPalette, live, {}),
              (std::vector<ColorEntry>{{"Dx", Cell{1, 8}}, {"MX", Cell{1, 15}, true}}));
    EXPECT_TRUE(TrackColorPlan::templateEntries(s, Style::colorPalette, {listedTrack("Other", Kind::audio)}, {}).empty());
}

TEST(TrackColorPlan, GroupedByCellKeepsFirstAppearance) {
    const Cell a{1, 8}, b{2, 3};
    const std::vector<ColorEntry> entries = {
        {"one", a}, {"two", b}, {"Folder", a, true}, {"none", std::nullopt}, {"four", b}};
    EXPECT_EQ(TrackColorPlan::groupedByCell(entries),
              (std::vector<TrackColorPlan::CellGroup>{{a, {"one", "Folder"}}, {b, {"two", "four"}}}));
    EXPECT_TRUE(TrackColorPlan::groupedByCell({{"none", std::nullopt}}).empty());
}

TEST(TrackColorPlan, PaletteIndexByPaletteSize) {
    const std::optional<std::int64_t> absent;
    const struct {
        std::int64_t count;
        Cell cell;
        std::optional<std::int64_t> index;
    } cases[] = {
        {72, {1, 1}, 0},   {72, {3, 22}, 69},  {72, {3, 24}, 71},  {72, {4, 1}, absent}, {72, {1, 25}, absent},
        {72, {0, 1}, absent}, {72, {1, 0}, absent},
        {70, {3, 22}, 69}, {70, {3, 23}, absent}, {70, {2, 24}, 47},
        {69, {3, 22}, 67}, {69, {3, 23}, 68},  {69, {1, 24}, absent},
        {0, {1, 1}, absent}, {-3, {1, 1}, absent},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackColorPlan::paletteIndex(c.cell, c.count), c.index)
            << c.count << " colours, row " << c.cell.row << " column " << c.cell.column;
}

} // namespace
} // namespace kadro
