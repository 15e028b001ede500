/*
 * Exercises the edits and queries of CategorySettings, plus the mapping from a colour to its Pro
 * Tools palette cell. Edits return a changed copy, so most tests are table rows of input, edit and
 * expected output, which runTable compares as whole values. That comparison catches side effects
 * in fields the edit should leave alone. The query tests set up rows, custom buckets and tag homes
 * directly, then check which value wins: the bucket's own, the category's or the built-in default.
 * A tag's home names the bucket that holds it, and an empty home means the tag belongs to the
 * category in general.
 */
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "KadroShared/Models/Settings/ProToolsPalette.h"

#include <gtest/gtest.h>

#include <set>

#include <functional>

namespace kadro {
namespace {

using C = ClipCategory;
using Cell = ProToolsPaletteCell;
using Row = CategoryRowSettings;
using Edit = std::function<CategorySettings(const CategorySettings&)>;

// One table row; the expected value is a complete settings object, so a stray change in an
// unrelated field also fails.
struct Case {
    const char* what;
    CategorySettings in;
    Edit edit;
    CategorySettings out;
};

// Starts from default settings, not the factory ones, so an expectation states just its
// differences from the defaults.
CategorySettings with(std::function<void(CategorySettings&)> change) {
    CategorySettings s;
    change(s);
    return s;
}

Row named(const char* name) {
    Row r;
    r.name = name;
    return r;
}

// Takes the cell separately from the colour, since some edits leave a cell that does not match the
// colour beside it.
Row painted(std::uint32_t color, std::optional<Cell> cell) {
    Row r;
    r.color = color;
    r.proToolsColor = cell;
    return r;
}

// Applies each edit and also enforces two rules for all of them: the input stays as it was, and no
// row equal to a default Row remains stored. An edit that clears the last field of a row must
// therefore erase its map entry.
void runTable(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        const CategorySettings before = c.in;
        CategorySettings result = c.edit(c.in);
        EXPECT_EQ(result, c.out) << c.what;
        EXPECT_EQ(c.in, before) << c.what << ": the input changed";
        for (const auto& [category, row] : result.categoryRows)
            EXPECT_NE(row, Row{}) << c.what << ": empty category row stored";
        for (const auto& [id, row] : result.bucketRows)
            EXPECT_NE(row, Row{}) << c.what << ": empty bucket row stored";
    }
}

TEST(CategoryEditing, CategoryOperations) {
    const CategorySettings plain;
    // Puts the hidden unknown between visible categories, so that moves have to work around it.
    const auto mixed = with([](auto& s) { s.order = {C::speech, C::music, C::unknown, C::sfx, C::others}; });
    const auto speechNamed = with([](auto& s) { s.categoryRows[C::speech] = named("Dialogue"); });
    const auto sfxCell = with([](auto& s) { s.categoryRows[C::sfx] = painted(0xFF000001, Cell{2, 2}); });
    const auto monoOnly = with([](auto& s) { s.categoryRows[C::music].isMonoToStereo = true; });
    const auto routed = with([](auto& s) { s.categoryRows[C::music].templateTrack = "MX"; });
    runTable({
        {"move sfx first", mixed, [](auto& s) { return s.moving(C::sfx, 0); }, with([](auto& s) {
             // Positions count just the visible speech, music and sfx, which here hold slots 0, 1
             // and 3. The visible list becomes sfx, speech, music and is dealt back into those
             // slots, while unknown and others keep theirs.
             s.order = {C::sfx, C::speech, C::unknown, C::music, C::others};
         })},
        {"move to -3", plain, [](auto& s) { return s.moving(C::sfx, -3); }, with([](auto& s) {
             // A negative target is clamped to 0.
             s.order = {C::sfx, C::speech, C::music, C::unknown, C::others};
         })},
        {"move to 99", mixed, [](auto& s) { return s.moving(C::speech, 99); }, with([](auto& s) {
             // A target past the end is clamped to the last visible position: music, sfx, speech
             // go into slots 0, 1 and 3, so speech lands after unknown but before others.
             s.order = {C::music, C::sfx, C::unknown, C::speech, C::others};
         })},
        {"move hidden", plain, [](auto& s) { return s.moving(C::unknown, 0); }, plain},
        {"move video (not in order)", plain, [](auto& s) { return s.moving(C::video, 0); }, plain},
        {"move a category order lacks", with([](auto& s) {
             // A category missing from the stored order is not added by a move, although sfx is
             // otherwise a visible one.
             s.order = {C::speech, C::music};
         }),
         [](auto& s) { return s.moving(C::sfx, 0); }, with([](auto& s) {
             s.order = {C::speech, C::music};
         })},
        {"rename", plain, [](auto& s) { return s.renaming(C::speech, "dx"); },
         with([](auto& s) { s.categoryRows[C::speech] = named("dx"); })},
        {"rename to default title", speechNamed, [](auto& s) { return s.renaming(C::speech, "DX"); }, plain},
        {"rename to empty", speechNamed, [](auto& s) { return s.renaming(C::speech, ""); }, plain},
        {"rename keeps spaces", plain, [](auto& s) { return s.renaming(C::music, " MX "); },
         with([](auto& s) { s.categoryRows[C::music] = named(" MX "); })},
        {"colour speech its default", with([](auto& s) {
             // Both fields must go: the colour equals the category default, and the old cell would
             // otherwise survive as an override. The row is then empty and is erased.
             s.categoryRows[C::speech] = painted(1, Cell{2, 3});
         }),
         [](auto& s) { return s.coloring(C::speech, 0xFFBC000D); }, plain},
        {"colour outside the palette keeps the cell", sfxCell,
         [](auto& s) { return s.coloring(C::sfx, 0xFF123456); }, with([](auto& s) {
             // No palette cell matches this colour, so the previous Cell{2, 2} stays next to the
             // new value.
             s.categoryRows[C::sfx] = painted(0xFF123456, Cell{2, 2});
         })},
        {"colour a palette colour", plain, [](auto& s) { return s.coloring(C::music, 0xFF1E00A3); },
         with([](auto& s) {
             // An exact palette colour brings its own cell along, here row 2, column 1.
             s.categoryRows[C::music] = painted(0xFF1E00A3, Cell{2, 1});
         })},
        {"colour video its default keeps the cell", with([](auto& s) {
             // The video default is not a palette colour, so the edit drops the stored 5 as
             // redundant but has no cell to put in place of Cell{1, 1}.
             s.categoryRows[C::video] = painted(5, Cell{1, 1});
         }),
         [](auto& s) { return s.coloring(C::video, 0xFF2E7D32); }, with([](auto& s) {
             s.categoryRows[C::video].proToolsColor = Cell{1, 1};
         })},
        {"mono on", plain, [](auto& s) { return s.settingMonoToStereo(C::music, true); }, monoOnly},
        {"mono off removes the row", monoOnly, [](auto& s) { return s.settingMonoToStereo(C::music, false); },
         plain},
        {"route", plain, [](auto& s) { return s.routing(C::music, "MX"); }, routed},
        {"route to empty", routed, [](auto& s) { return s.routing(C::music, ""); }, plain},
        {"route to none", routed, [](auto& s) { return s.routing(C::music, std::nullopt); }, plain},
        {"route to a space", plain, [](auto& s) { return s.routing(C::music, " "); },
         with([](auto& s) { s.categoryRows[C::music].templateTrack = " "; })},
    });
}

// A category's own switch decides; video, others and unknown have none in the table and merge whenever
// any category does.
TEST(CategoryEditing, WhichCategoriesMergeMonoPairs) {
    // Factory settings have the switch on for speech, music and sfx, which makes the remaining
    // three merge as well.
    const auto factory = CategorySettings::factory();
    const auto musicOnly = CategorySettings{}.settingMonoToStereo(C::music, true);
    // The switch can be stored for others although the table does not show it. It then counts as
    // one category being on, so the three without a table switch merge while speech, music and sfx
    // stay off.
    const auto othersOnly = CategorySettings{}.settingMonoToStereo(C::others, true);
    const auto speechOff = factory.settingMonoToStereo(C::speech, false);
    struct Case {
        const char* what;
        CategorySettings settings;
        std::set<C> merging;
    };
    const std::vector<Case> cases = {
        {"none on", CategorySettings{}, {}},
        {"factory", factory, {C::speech, C::music, C::sfx, C::unknown, C::others, C::video}},
        {"music only", musicOnly, {C::music, C::unknown, C::others, C::video}},
        {"speech switched off", speechOff, {C::music, C::sfx, C::unknown, C::others, C::video}},
        {"only a category without a switch", othersOnly, {C::unknown, C::others, C::video}},
    };
    for (const auto& c : cases) {
        // The set is gathered by asking about all six categories, so a wrongly merging one fails
        // just like a missing one.
        std::set<C> merging;
        for (const C category : {C::video, C::others, C::unknown, C::sfx, C::music, C::speech})
            if (c.settings.mergesMonoPairs(category)) merging.insert(category);
        EXPECT_EQ(merging, c.merging) << c.what;
        // The summary query must agree with the individual answers: true exactly when at least one
        // category merges.
        EXPECT_EQ(c.settings.mergesAnyMonoPairs(), !c.merging.empty()) << c.what;
    }
}

TEST(CategoryEditing, CategoryQueries) {
    CategorySettings s;
    EXPECT_EQ(s.tableCategories(), (std::vector<C>{C::speech, C::music, C::sfx}));
    EXPECT_EQ(s.name(C::sfx), "FX");
    EXPECT_EQ(s.name(C::others), "Others");
    // The query runs on the returned copy; s itself keeps the default name.
    EXPECT_EQ(s.renaming(C::sfx, "Effects").name(C::sfx), "Effects");
}

TEST(CategoryEditing, BucketOperations) {
    const CategorySettings plain;
    // With no order stored this is the catalogue order, beginning with dx-sync-dialogue.
    auto dxIDs = plain.orderedBucketIDs(C::speech);
    // The custom bucket exists but no order is stored, so a later move has to write out the full
    // list.
    const auto custom = with([](auto& s) { s.customBuckets["custom-1"] = C::speech; });
    // Gives the custom bucket all it can own: a tag, a row and a place in the order. Removing it
    // must clean up each of these.
    const auto withCustomInOrder = with([&](auto& s) {
        s.customBuckets["custom-1"] = C::speech;
        s.tagHome["dx-singing"] = "custom-1";
        s.bucketRows["custom-1"] = named("Songs");
        std::vector<std::string> order = {"custom-1"};
        order.insert(order.end(), dxIDs.begin(), dxIDs.end());
        s.bucketOrder[C::speech] = order;
    });
    // The crowd bucket holds a foreign tag, dx-singing, besides the one it is named after, and has
    // a row and a place in a partial order.
    const auto crowdOwns = with([](auto& s) {
        s.tagHome["dx-singing"] = "dx-crowd-walla";
        s.bucketRows["dx-crowd-walla"] = painted(7, std::nullopt);
        s.bucketOrder[C::speech] = {"dx-crowd-walla", "dx-sync-dialogue"};
    });
    // State after removing a catalogue bucket. Both tags get an empty home, the row and the order
    // entry disappear, and the id is recorded as removed because the catalogue would otherwise
    // still offer it.
    const auto crowdRemoved = with([](auto& s) {
        s.tagHome["dx-singing"] = "";
        s.tagHome["dx-crowd-walla"] = "";
        s.removedBuckets.insert("dx-crowd-walla");
        s.bucketOrder[C::speech] = {"dx-sync-dialogue"};
    });
    // For a bucket, false differs from unset: unset follows the category, so switching off has to
    // store false. A category has nothing to inherit from, and there off erases the field.
    const auto monoOn = with([](auto& s) { s.bucketRows["fx-foley"].isMonoToStereo = true; });
    runTable({
        {"create without a stored order", plain,
         [](auto& s) { return s.creatingBucket("custom-9", C::music); }, with([&](auto& s) {
             // Creation puts the new id first and writes the existing ids behind it, because a
             // stored order holding the new id alone would lose the arrangement shown before.
             s.customBuckets["custom-9"] = C::music;
             std::vector<std::string> order = {"custom-9"};
             for (auto& id : plain.orderedBucketIDs(C::music))
                 order.push_back(id);
             s.bucketOrder[C::music] = order;
         })},
        {"remove a catalogue bucket", crowdOwns,
         [](auto& s) { return s.removingBucket("dx-crowd-walla", C::speech); }, crowdRemoved},
        {"restore it: only its own tag comes back", crowdRemoved,
         [](auto& s) { return s.restoringSubcategory("dx-crowd-walla"); }, with([](auto& s) {
             // The bucket's own tag loses its empty home and the removal mark goes. dx-singing
             // stays general because nothing records that it once lived here, and the stored order
             // is not extended.
             s.tagHome["dx-singing"] = "";
             s.bucketOrder[C::speech] = {"dx-sync-dialogue"};
         })},
        {"remove a custom bucket", withCustomInOrder,
         [](auto& s) { return s.removingBucket("custom-1", C::speech); }, with([&](auto& s) {
             // A custom bucket has no catalogue entry to suppress, so its definition is dropped
             // and nothing is added to the removed set. The tag it held becomes general.
             s.tagHome["dx-singing"] = "";
             s.bucketOrder[C::speech] = dxIDs;
         })},
        {"move another category's bucket", plain,
         [](auto& s) { return s.movingBucket("fx-foley", C::speech, 0); }, plain},
        {"move a removed bucket", crowdRemoved,
         [](auto& s) { return s.movingBucket("dx-crowd-walla", C::speech, 0); }, crowdRemoved},
        {"move to -1", custom, [](auto& s) { return s.movingBucket("custom-1", C::speech, -1); },
         with([&](auto& s) {
             // The index -1 is clamped to 0. Unlisted custom buckets normally follow the catalogue
             // ones, so reaching the front requires the whole order to be stored.
             s.customBuckets["custom-1"] = C::speech;
             std::vector<std::string> order = {"custom-1"};
             order.insert(order.end(), dxIDs.begin(), dxIDs.end());
             s.bucketOrder[C::speech] = order;
         })},
        {"move past the end", plain,
         [](auto& s) { return s.movingBucket("dx-sync-dialogue", C::speech, 40); }, with([&](auto& s) {
             // Index 40 is clamped to the end: the first id is taken out and appended behind the
             // rest.
             std::vector<std::string> order(dxIDs.begin() + 1, dxIDs.end());
             order.push_back("dx-sync-dialogue");
             s.bucketOrder[C::speech] = order;
         })},
        {"rename to the catalogue name", with([](auto& s) { s.bucketRows["fx-foley"] = named("Steps"); }),
         [](auto& s) { return s.renamingBucket("fx-foley", " Foley-type sounds\n"); }, plain},
        {"rename to spaces", with([](auto& s) { s.bucketRows["fx-foley"] = named("Steps"); }),
         [](auto& s) { return s.renamingBucket("fx-foley", "   "); }, plain},
        {"rename trims", plain, [](auto& s) { return s.renamingBucket("fx-foley", "\tSteps \n"); },
         with([](auto& s) { s.bucketRows["fx-foley"] = named("Steps"); })},
        {"colour with the category default", plain,
         [](auto& s) { return s.coloringBucket("fx-foley", 0xFF2184FC); }, with([](auto& s) {
             // This is the sfx default, yet it is stored. A bucket override stays fixed even if
             // the category is recoloured later, whereas a category drops a colour equal to its
             // default.
             s.bucketRows["fx-foley"] = painted(0xFF2184FC, Cell{1, 21});
         })},
        {"colour outside the palette clears the cell", with([](auto& s) {
             // Unlike a category, a bucket loses its cell when the new colour is outside the
             // palette; it becomes unset instead of keeping Cell{1, 21}.
             s.bucketRows["fx-foley"] = painted(0xFF2184FC, Cell{1, 21});
         }),
         [](auto& s) { return s.coloringBucket("fx-foley", 0xFF123456); },
         with([](auto& s) { s.bucketRows["fx-foley"] = painted(0xFF123456, std::nullopt); })},
        {"inherit colour", with([](auto& s) {
             // Inheriting clears colour and cell together, which leaves this row empty and so
             // removes it.
             s.bucketRows["fx-foley"] = painted(1, Cell{1, 1});
         }),
         [](auto& s) { return s.inheritingBucketColor("fx-foley"); }, plain},
        {"mono off is stored", monoOn, [](auto& s) { return s.settingBucketMonoToStereo("fx-foley", false); },
         with([](auto& s) { s.bucketRows["fx-foley"].isMonoToStereo = false; })},
        {"route", plain, [](auto& s) { return s.routingBucket("fx-foley", "Foley"); },
         with([](auto& s) { s.bucketRows["fx-foley"].templateTrack = "Foley"; })},
        {"route to empty", with([](auto& s) { s.bucketRows["fx-foley"].templateTrack = "Foley"; }),
         [](auto& s) { return s.routingBucket("fx-foley", ""); }, plain},
    });
}

TEST(CategoryEditing, BucketQueries) {
    // Each entry sets up one fallback between a tag, its bucket and the category, checked below.
    auto s = with([](auto& s) {
        s.customBuckets["custom-1"] = C::speech;
        s.categoryRows[C::sfx].isMonoToStereo = true;
        s.categoryRows[C::sfx].templateTrack = "FX";
        // An explicit false beats the category's true, while fx-impacts has no row and inherits
        // true.
        s.bucketRows["fx-foley"].isMonoToStereo = false;
        // An empty track name counts as unset, so the query returns the category's "FX".
        s.bucketRows["fx-foley"].templateTrack = "";
        s.bucketRows["fx-ambience"] = painted(0xFF000002, std::nullopt);
        s.tagHome["fx-whooshes"] = "fx-ambience";
        s.tagHome["fx-risers"] = "dx-sync-dialogue"; // another category's bucket
        // An empty home detaches the tag from its catalogue bucket, so the category colour
        // applies.
        s.tagHome["fx-drones"] = "";
    });
    EXPECT_FALSE(s.isBucketMonoToStereo("fx-foley", C::sfx));
    EXPECT_TRUE(s.isBucketMonoToStereo("fx-impacts", C::sfx));
    EXPECT_EQ(s.bucketTemplateTrack("fx-foley", C::sfx), "FX");
    EXPECT_EQ(s.bucketTemplateTrack("mx-stems", C::music), std::nullopt);
    EXPECT_TRUE(s.bucket("custom-1", C::speech));
    // A bucket is found just under the category it belongs to, even though the id itself exists.
    EXPECT_FALSE(s.bucket("custom-1", C::sfx));
    EXPECT_FALSE(s.bucket("custom-2", C::speech));
    // Removal does not hide a catalogue bucket from this lookup; it affects the ordered list
    // instead.
    EXPECT_TRUE(s.removingBucket("fx-foley", C::sfx).bucket("fx-foley", C::sfx));
    // The tag takes the colour of the bucket it is homed in, fx-ambience, not that of its own id.
    EXPECT_EQ(s.color(std::string("fx-whooshes"), C::sfx), 0xFF000002u);
    // The home lies in speech, so it is ignored for sfx and the category default 0xFF2184FC
    // results.
    EXPECT_EQ(s.color(std::string("fx-risers"), C::sfx), 0xFF2184FCu);
    EXPECT_EQ(s.color(std::string("fx-drones"), C::sfx), 0xFF2184FCu);
    EXPECT_EQ(s.color(std::optional<std::string>(), C::speech), 0xFFBC000Du);
    EXPECT_EQ(s.color(std::string(""), C::music), 0xFF2EC60Fu);

    // A blank name is not stored, and the bucket holds no tag to borrow a name from, so the
    // generic title appears.
    EXPECT_EQ(s.renamingBucket("custom-1", " ").bucketName("custom-1"), "New subcategory");
    // Restoring an id that is not in the catalogue does no harm here. With exactly one tag homed
    // in it, the unnamed custom bucket then takes that tag's title.
    auto holdingOne = s.renamingBucket("custom-1", "").restoringSubcategory("x");
    holdingOne.tagHome["dx-singing"] = "custom-1";
    EXPECT_EQ(holdingOne.bucketName("custom-1"), "Singing / vocal performance");
}

// Splits a category's tags, as seen from one bucket, into those it holds, those held by no bucket
// and those held by others.
TEST(CategoryEditing, TagSections) {
    CategorySettings s;
    s.tagHome["fx-whooshes"] = "fx-ambience";
    s.tagHome["fx-impacts"] = "";
    s.removedBuckets.insert("fx-risers");
    // The homes are passed separately from the settings, so pending choices can be shown before
    // they are saved. The copy keeps the stored homes and adds two edits on top.
    auto homes = s.tagHome;
    homes["fx-drones"] = "fx-risers"; // edited in the picker, not yet stored
    homes["fx-ui-beeps"] = "fx-foley";
    auto sections = s.tagSections("fx-foley", C::sfx, homes);
    auto ids = [](const std::vector<Subcategory>& list) {
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(e.id);
        return out;
    };
    // The bucket's own tag needs no entry in the homes; fx-ui-beeps joins it through the pending
    // edit alone.
    EXPECT_EQ(ids(sections.here), (std::vector<std::string>{"fx-foley", "fx-ui-beeps"}));
    EXPECT_EQ(ids(sections.general), (std::vector<std::string>{"fx-impacts"}));
    ASSERT_EQ(sections.elsewhere.size(), 6u);
    EXPECT_EQ(sections.elsewhere[0].subcategory.id, "fx-ambience");
    EXPECT_EQ(sections.elsewhere[0].owner, "Ambience / backgrounds / room tone");
    // Searched by id, so the check does not depend on where the tag stands among the six.
    auto drones = std::find_if(sections.elsewhere.begin(), sections.elsewhere.end(),
                               [](const auto& t) { return t.subcategory.id == "fx-drones"; });
    ASSERT_NE(drones, sections.elsewhere.end());
    EXPECT_EQ(drones->owner, "Risers / build-ups"); // a removed bucket keeps its catalogue name
    // Video has no subcategories, so all three sections are empty, even for an unknown bucket id.
    EXPECT_EQ(s.tagSections("x", C::video, {}), CategorySettings::TagSections{});
}

TEST(Palette, ColourToCell) {
    // Each palette colour must lead back to its own index, which also fails if two entries shared
    // a colour, since one lookup can return just one cell.
    for (std::size_t i = 0; i < ProToolsPalette::count; ++i)
        EXPECT_EQ(ProToolsPalette::cellFor(ProToolsPalette::colors[i]), ProToolsPalette::cell(i)) << i;
    // Hides the outer Row alias inside this test.
    struct Row {
        std::uint32_t argb;
        std::optional<Cell> cell;
    };
    // Matching covers all 32 bits: 0xFF2C00FC gives row 1, column 1, but the same colour with zero
    // alpha gives nothing. An opaque colour the palette lacks gives nothing either.
    for (auto [argb, cell] :
         {Row{0xFF2C00FC, Cell{1, 1}}, Row{0xFF1900FC, Cell{1, 23}}, Row{0xFF1E00A3, Cell{2, 1}},
          Row{0xFF11225F, Cell{3, 23}}, Row{0xFF13355F, Cell{3, 22}}, Row{0, std::nullopt},
          Row{0x002C00FC, std::nullopt}, Row{0xFF2D2FF3, std::nullopt}})
        EXPECT_EQ(ProToolsPalette::cellFor(argb), cell) << std::hex << argb;
}

} // namespace
} // namespace kadro
