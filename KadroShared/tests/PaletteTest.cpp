/*
 * Checks the Pro Tools colour palette and the settings that refer to it: the conversion between
 * table index and cell, the translation of old colours to current ones, and the JSON form of cells
 * and category rows.
 */
#include "KadroShared/Models/Settings/CategoryRowSettings.h"
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "KadroShared/Models/Settings/ProToolsPalette.h"

#include <gtest/gtest.h>

#include <set>

namespace kadro {
namespace {

using Cell = ProToolsPaletteCell;

// Rows and columns count from 1 with 23 columns to a row, so the index is (row - 1) x 23 + column
// - 1. Index 68 is 2 x 23 + 22, giving row 3, column 23, and cell {2, 1} gives 23.
TEST(Palette, TablesAndCells) {
    EXPECT_EQ(ProToolsPalette::cell(20), (Cell{1, 21}));
    EXPECT_EQ(ProToolsPalette::colors[20], CategorySettings::defaultColor(ClipCategory::sfx));
    EXPECT_EQ(ProToolsPalette::cell(68), (Cell{3, 23}));
    EXPECT_EQ(ProToolsPalette::index(Cell{2, 1}), 23u);
    // Row 0 and column 24 lie outside the grid and give no index. Without the check {1, 24} would
    // run on into the next row.
    EXPECT_EQ(ProToolsPalette::index(Cell{0, 5}), std::nullopt);
    EXPECT_EQ(ProToolsPalette::index(Cell{1, 24}), std::nullopt);
    // A set of 69 means no colour occurs twice within a table, so a colour identifies one cell.
    for (const auto* table : {&ProToolsPalette::colors, &ProToolsPalette::v1Colors})
        EXPECT_EQ(std::set<std::uint32_t>(table->begin(), table->end()).size(), 69u);
    EXPECT_EQ(ProToolsPalette::v1Colors[7], 0xFFBC1516u);
    EXPECT_EQ(ProToolsPalette::translated(0xFFBC1516), 0xFFBC000Du);
    EXPECT_EQ(ProToolsPalette::translated(0xFF122052), 0xFF11225Fu);
    EXPECT_EQ(ProToolsPalette::translated(0xFFBC000D), 0xFFBC000Du); // current colours stay
    // The current default colours of sfx, music and speech sit at their default cells.
    for (auto c : {ClipCategory::sfx, ClipCategory::music, ClipCategory::speech})
        EXPECT_EQ(ProToolsPalette::colors[*ProToolsPalette::index(CategorySettings::defaultProToolsColor(c))],
                  CategorySettings::defaultColor(c));
}

TEST(Palette, CellKeyedForm) {
    EXPECT_EQ(encode(Cell{1, 21}), Json::parse(R"({"row":1,"column":21})"));
    // Decoding checks the types but not the range: a cell outside the grid is read and written
    // back unchanged, and it is the index lookup that turns such cells away.
    EXPECT_EQ(decode<Cell>(Json::parse(R"({"row":0,"column":24})")), (Cell{0, 24}));
    EXPECT_EQ(encode(Cell{0, 24}), Json::parse(R"({"row":0,"column":24})"));
    for (const char* bad :
         {R"({"row":1})", R"({"column":1})", R"({"row":1,"column":"2"})", R"({"row":1.5,"column":2})"})
        EXPECT_THROW(decode<Cell>(Json::parse(bad)), DecodingError) << bad;
    EXPECT_NE(std::hash<Cell>{}(Cell{1, 2}), std::hash<Cell>{}(Cell{2, 1}));
}

// All keys are optional. An unset field is left out when encoding, a null is read as unset, and
// false is a set value that differs from unset and is written.
TEST(Palette, RowKeyedForm) {
    auto empty = decode<CategoryRowSettings>(Json::parse("{}"));
    EXPECT_EQ(empty, CategoryRowSettings{});
    EXPECT_EQ(encode(empty), Json::object());

    CategoryRowSettings monoOff;
    monoOff.isMonoToStereo = false;
    EXPECT_EQ(encode(monoOff), Json::parse(R"({"isMonoToStereo":false})"));
    EXPECT_NE(monoOff, CategoryRowSettings{});

    auto full = decode<CategoryRowSettings>(Json::parse(R"({"name":"Sync Dialogue","color":4290346021,
        "proToolsColor":{"row":1,"column":11},"templateTrack":"Sync Dialogue","isMonoToStereo":null})"));
    EXPECT_EQ(full.name, "Sync Dialogue");
    // The JSON holds the colour as a plain decimal number: 4290346021 is 0xFFB97C25.
    EXPECT_EQ(full.color, 0xFFB97C25u);
    EXPECT_EQ(full.proToolsColor, (Cell{1, 11}));
    EXPECT_EQ(full.isMonoToStereo, std::nullopt);
    EXPECT_EQ(decode<CategoryRowSettings>(encode(full)), full);
    for (const char* bad :
         {R"({"color":"red"})", R"({"color":-1})", R"({"name":3})", R"({"proToolsColor":[1,2]})"})
        EXPECT_THROW(decode<CategoryRowSettings>(Json::parse(bad)), DecodingError) << bad;
}

} // namespace
} // namespace kadro
