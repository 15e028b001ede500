/*
 * Checks which palette cell a track, a clip category or a subcategory row is painted with, and the
 * colour that cell yields. The colour style decides first: none gives no cell and the default
 * style one fixed cell. With the palette style, a subcategory's own cell is used where it has one,
 * otherwise the cell of its category. The colour is looked up from the cell afterwards, so a cell
 * outside the palette is allowed and simply yields 0.
 */
#include "KadroShared/Models/Settings/TrackPaint.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Cell = ProToolsPaletteCell;
using ColorStyle = ImportSettings::ColorStyle;
using Tags = CategorySettings::ClipTags;

struct PaintCase {
    const char* label;
    ColorStyle style;
    // One entry per clip, empty for a clip without a tag. The subcategory's cell is used when the
    // clips agree on it; sync next to studio falls back to the speech cell {1, 8}.
    Tags tags;
    ClipCategory category;
    std::optional<Cell> cell;
    std::uint32_t argb;
};

// With the factory settings a track lands with the current palette's colour of its cell, whatever
// colour the row keeps for display (first-generation colours, or the grey of unknown, which is no
// palette colour at all).
TEST(TrackPaint, FactoryTracksLandWithTheirCellsCurrentColour) {
    const auto sync = std::optional<std::string>("dx-sync-dialogue");
    const auto studio = std::optional<std::string>("dx-studio-speech");
    const PaintCase cases[] = {
        {"dialogue", ColorStyle::colorPalette, {}, ClipCategory::speech, Cell{1, 8}, 0xFFBC000D},
        {"sync dialogue", ColorStyle::colorPalette, {sync, sync}, ClipCategory::speech, Cell{1, 11}, 0xFFBE8911},
        {"mixed dialogue", ColorStyle::colorPalette, {sync, studio}, ClipCategory::speech, Cell{1, 8}, 0xFFBC000D},
        {"music", ColorStyle::colorPalette, {}, ClipCategory::music, Cell{1, 15}, 0xFF2EC60F},
        {"effects", ColorStyle::colorPalette, {std::nullopt}, ClipCategory::sfx, Cell{1, 20}, 0xFF27C1FD},
        {"unknown", ColorStyle::colorPalette, {}, ClipCategory::unknown, Cell{3, 23}, 0xFF11225F},
        {"default", ColorStyle::proToolsDefault, {sync}, ClipCategory::speech, Cell{3, 22}, 0xFF13355F},
        {"none", ColorStyle::none, {}, ClipCategory::music, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto paint = TrackPaint::ofTrack(CategorySettings::factory(), c.style, c.tags, c.category);
        EXPECT_EQ(paint.cell, c.cell);
        EXPECT_EQ(paint.argb(), c.argb);
    }
    EXPECT_EQ(
        TrackPaint::ofCategory(CategorySettings::factory(), ColorStyle::colorPalette, ClipCategory::sfx).argb(),
        0xFF27C1FDu);
}

// Asked for directly, the studio row has its own cell {1, 10}, though a track mixing it with
// another tag doesn't get it.
TEST(TrackPaint, SubcategoryRowsFallBackToTheirCategoryCell) {
    const auto& factory = CategorySettings::factory();
    EXPECT_EQ(
        TrackPaint::ofBucket(factory, ColorStyle::colorPalette, "dx-studio-speech", ClipCategory::speech).cell,
        (Cell{1, 10}));
    // "fx-impacts" has a name only: its tracks take the effects cell.
    EXPECT_EQ(TrackPaint::ofBucket(factory, ColorStyle::colorPalette, "fx-impacts", ClipCategory::sfx).cell,
              (Cell{1, 20}));
    EXPECT_EQ(TrackPaint::ofBucket(factory, ColorStyle::none, "dx-studio-speech", ClipCategory::speech).argb(),
              0u);
}

TEST(TrackPaint, NoColourAndCellsOutsideThePaletteShowNone) {
    // Colouring a category with 0 takes its cell away, so the result equals an empty paint and not
    // a black one.
    auto settings = CategorySettings::factory().coloring(ClipCategory::music, 0);
    EXPECT_EQ(TrackPaint::ofCategory(settings, ColorStyle::colorPalette, ClipCategory::music), TrackPaint{});
    EXPECT_EQ((TrackPaint{Cell{4, 1}}).argb(), 0u);
    EXPECT_EQ((TrackPaint{Cell{1, 24}}).argb(), 0u);
    // The last column of row 3 still has a colour, while column 24 and row 4 above lie just
    // outside.
    EXPECT_EQ((TrackPaint{Cell{3, 23}}).argb(), 0xFF11225Fu);
}

} // namespace
} // namespace kadro
