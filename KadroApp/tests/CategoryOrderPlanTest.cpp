// Category order around the session's folders and the anchored placements that reach it.
#include "KadroApp/TrackShaping/CategoryOrderPlan.h"
#include "KadroApp/tests/ListedTrack.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::listedTrack;
using Kind = ProToolsTrackInfo::Kind;
using Cat = ClipCategory;
using OrderNames = std::vector<std::string>;
using Placement = CategoryOrderPlan::Placement;
using Live = std::vector<ProToolsTrackInfo>;

// Sets just the template track; the rest of the row keeps its defaults.
CategoryRowSettings routedTo(std::string templateTrack) {
    CategoryRowSettings row;
    row.templateTrack = std::move(templateTrack);
    return row;
}

// speech, music, sfx; template tracks "Dx", "MX", "FX" by category and "Foley" by subcategory.
CategorySettings orderSettings() {
    // A category's position in `order` is its base rank, and the tests below rely on these three
    // positions. Tests that need other rows or another order change their own copy.
    CategorySettings s;
    s.order = {Cat::speech, Cat::music, Cat::sfx};
    s.categoryRows = {{Cat::speech, routedTo("Dx")}, {Cat::music, routedTo("MX")}, {Cat::sfx, routedTo("FX")}};
    s.bucketRows = {{"fx-foley", routedTo("Foley")}};
    return s;
}

TEST(CategoryOrderPlan, RankTable) {
    auto s = orderSettings();
    // Being listed does not give unknown, others or video a rank by position: they stay at 1000,
    // 1000 and -1. The listed unknown still takes up a position, which is why music gets 2 and not
    // 1.
    s.order = {Cat::speech, Cat::unknown, Cat::music, Cat::others, Cat::video};
    // Sfx is missing from this order and gets 998, behind the listed categories but ahead of
    // unknown, others and no category at all, which tie at 1000.
    const struct {
        std::optional<Cat> category;
        int rank;
    } cases[] = {{Cat::video, -1},  {Cat::speech, 0},   {Cat::music, 2},    {Cat::sfx, 998},
                 {Cat::unknown, 1000}, {Cat::others, 1000}, {std::nullopt, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(CategoryOrderPlan::rank(c.category, s), c.rank)
            << (c.category ? enumText(*c.category) : std::string_view("none"));
}

TEST(CategoryOrderPlan, TemplateCategoryPrefersCategoryRowsThenFirstKnownSubcategoryId) {
    auto s = orderSettings();
    s.bucketRows["dx-sync-dialogue"] = routedTo("MX");   // loses to the music row
    s.bucketRows["aa-unknown-id"] = routedTo("Shared");  // known to neither: passed over
    s.bucketRows["mx-stems"] = routedTo("Shared");
    s.bucketRows["zz-custom"] = routedTo("Custom");
    s.bucketRows["fx-whooshes"] = routedTo("Shared");    // sorts before mx-stems: sfx wins
    // The id gets its category from this entry, so "Custom" resolves to speech. Without it the id
    // would be passed over like "aa-unknown-id".
    s.customBuckets["zz-custom"] = Cat::speech;
    // "Shared" is named by three subcategory rows. In id order "aa-unknown-id" has no category,
    // "fx-whooshes" gives sfx and ends the search, and "mx-stems" is not reached. A name that no
    // row uses, or an empty one, gives no category.
    const struct {
        std::string name;
        std::optional<Cat> category;
    } cases[] = {{"MX", Cat::music},      {"Foley", Cat::sfx},   {"Shared", Cat::sfx},
                 {"Custom", Cat::speech}, {"Nowhere", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(CategoryOrderPlan::templateCategory(c.name, s), c.category) << c.name;
}

TEST(CategoryOrderPlan, TemplateFolderCategoriesWalkToTheTop) {
    const auto s = orderSettings();
    // "Foley" adds sfx to "Foley Stem" and then to "SFX". "FX" passes "Plain" and reaches "SFX" as
    // well. "Dx" adds speech to "Loop A" and "Loop B", and the walk must stop when it meets "Loop
    // A" again. If the folder "MX" counted, "SFX" would also hold music.
    const Live live = {
        listedTrack("SFX", Kind::basicFolder),
        listedTrack("Foley Stem", Kind::routingFolder, "SFX"),
        listedTrack("Foley", Kind::audio, "Foley Stem"), // two template folders above it
        listedTrack("FX", Kind::audio, "Plain"),         // the walk goes on past a plain folder
        listedTrack("Plain", Kind::basicFolder, "SFX"),
        listedTrack("Dx", Kind::audio, "Loop A"),        // folders holding each other: the walk ends
        listedTrack("Loop A", Kind::basicFolder, "Loop B"),
        listedTrack("Loop B", Kind::basicFolder, "Loop A"),
        listedTrack("MX", Kind::basicFolder, "SFX"),     // a template folder track adds nothing itself
    };
    // "Plain" is left out on purpose: it is walked through but gets no entry of its own.
    const OrderNames templates = {"SFX", "Foley Stem", "Foley", "FX", "Dx", "Loop A", "Loop B", "MX"};
    const CategoryOrderPlan::FolderCategories expected = {
        {"SFX", {Cat::sfx}}, {"Foley Stem", {Cat::sfx}}, {"Loop A", {Cat::speech}}, {"Loop B", {Cat::speech}}};
    // Whole maps are compared, so an extra entry for "Plain" or an extra category under "SFX"
    // fails too.
    EXPECT_EQ(CategoryOrderPlan::templateFolderCategories(live, templates, s), expected);
    // No template list and an empty one give the same result, an empty map.
    EXPECT_TRUE(CategoryOrderPlan::templateFolderCategories(live, std::nullopt, s).empty());
    EXPECT_TRUE(CategoryOrderPlan::templateFolderCategories(live, OrderNames{}, s).empty());
}

TEST(CategoryOrderPlan, MisplacedLooksAtTheNearestTemplateFolder) {
    // The walk goes up from each track to the first folder that has an entry in `folders`, and
    // that one decides. "Dialog 2" stops at "Mixed", which holds speech, although "Music" above it
    // does not. "Dialog 3" passes "Inner", which has no entry, and is judged by "Music".
    const Live live = {
        listedTrack("Music", Kind::basicFolder),
        listedTrack("Dialog", Kind::audio, "Music"),
        listedTrack("Mixed", Kind::basicFolder, "Music"),
        listedTrack("Dialog 2", Kind::audio, "Mixed"),     // nearest holds speech: not misplaced
        listedTrack("Inner", Kind::basicFolder, "Music"),
        listedTrack("Dialog 3", Kind::audio, "Inner"),     // plain folder passed: Music decides
        listedTrack("Noise", Kind::audio, "Music"),        // unknown never counts
        listedTrack("Own", Kind::basicFolder),
        listedTrack("Dialog 4", Kind::audio, "Own"),       // no template folder above
        listedTrack("Loop", Kind::basicFolder, "Ring"),
        listedTrack("Ring", Kind::basicFolder, "Loop"),
        listedTrack("Dialog 5", Kind::audio, "Loop"),      // a loop without a template folder ends
        listedTrack("Dialog 6", Kind::audio, "Gone"),      // parent not in the session
        listedTrack("Score", Kind::audio, "Music"),
    };
    // "Noise" sits under "Music" with a category that folder lacks, yet is not reported because
    // its category is unknown. "Score" matches its folder.
    const CategoryOrderPlan::Categories categories = {
        {"Dialog", Cat::speech},   {"Dialog 2", Cat::speech}, {"Dialog 3", Cat::speech},
        {"Dialog 4", Cat::speech}, {"Dialog 5", Cat::speech}, {"Dialog 6", Cat::speech},
        {"Noise", Cat::unknown},   {"Score", Cat::music}};
    // Folders absent here, such as "Inner" and "Own", count as plain. "Loop" and "Ring" are absent
    // as well, so that walk has to end by noticing the cycle.
    const CategoryOrderPlan::FolderCategories folders = {{"Music", {Cat::music}},
                                                         {"Mixed", {Cat::music, Cat::speech}}};
    EXPECT_EQ(CategoryOrderPlan::misplaced(live, categories, folders), (std::set<std::string>{"Dialog", "Dialog 3"}));
    // With no template folders there is nothing to judge by, so the same session gives an empty
    // set.
    EXPECT_TRUE(CategoryOrderPlan::misplaced(live, categories, {}).empty());
}

TEST(CategoryOrderPlan, CategoryOrderInterleavesNamesWithTopLevelFolders) {
    const auto s = orderSettings(); // speech 0, music 1, sfx 2
    // "Untyped" has no entry and so ranks 1000, level with "Other"; the tie keeps input order.
    // "Inside" is not in the names of the cases that use it and serves only as the content of a
    // folder.
    const CategoryOrderPlan::Categories categories = {
        {"Dx", Cat::speech}, {"Dx 2", Cat::speech}, {"MX", Cat::music}, {"FX", Cat::sfx},
        {"Pic", Cat::video}, {"Other", Cat::others}, {"Inside", Cat::music}, {"Away", Cat::speech}};
    // In the second case "SFX" ranks 2, so "Dx" (0), "MX" (1) and "FX" (2) go before it and
    // "Other" (1000) after. In the third, "Inside" gives "Music" rank 1, while "Loose" has no rank
    // and, with nothing ahead of it in the session, stays first. In the last, the template
    // category sfx lifts "Music" from 1 to 2, so "FX" now precedes it, and the nested "Sub" does
    // not appear.
    const struct {
        const char* what;
        OrderNames names;
        Live live;
        CategoryOrderPlan::FolderCategories folderCategories;
        // Tracks named here are left out when a folder is ranked by its content, but keep their
        // own place in the order if they are among `names`: "Away" follows "Dx" as a second speech
        // track.
        std::set<std::string> misplaced;
        OrderNames order;
    } cases[] = {
        {"no folders: by rank, ties in input order",
         {"Other", "FX", "Dx", "MX", "Dx 2", "Pic", "Untyped"},
         {},
         {},
         {},
         {"Pic", "Dx", "Dx 2", "MX", "FX", "Other", "Untyped"}},
        {"folder of rank 2 takes ranks 0..2 before it",
         {"Other", "FX", "MX", "Dx"},
         {listedTrack("SFX", Kind::basicFolder)},
         {{"SFX", {Cat::sfx}}},
         {},
         {"Dx", "MX", "FX", "SFX", "Other"}},
        {"unranked folder stays behind what precedes it; content ranks a folder",
         {"FX", "MX", "Dx"},
         {listedTrack("Loose", Kind::basicFolder), listedTrack("Music", Kind::routingFolder),
          listedTrack("Inside", Kind::audio, "Music")},
         {},
         {},
         {"Loose", "Dx", "MX", "Music", "FX"}},
        {"misplaced tracks do not rank their folder",
         {"FX", "MX", "Dx", "Away"},
         {listedTrack("Music", Kind::basicFolder), listedTrack("Inside", Kind::audio, "Music"),
          listedTrack("Away", Kind::audio, "Music")},
         {},
         {"Away"},
         {"Dx", "Away", "MX", "Music", "FX"}},
        {"template categories replace the content's rank; nested entries stay out",
         {"FX", "MX", "Dx"},
         {listedTrack("Music", Kind::basicFolder), listedTrack("Inside", Kind::audio, "Music"),
          listedTrack("Sub", Kind::basicFolder, "Music")},
         {{"Music", {Cat::sfx}}, {"Sub", {Cat::speech}}},
         {},
         {"Dx", "MX", "FX", "Music"}},
    };
    for (const auto& c : cases) {
        const auto order = CategoryOrderPlan::categoryOrder(c.names, categories, s, c.live, c.folderCategories,
                                                            c.misplaced);
        EXPECT_EQ(order.order, c.order) << c.what;
        // The expected folder set is derived from the session itself: folders with no parent. A
        // nested folder such as "Sub" must not be reported, nor a track that is not a folder.
        std::set<std::string> folders;
        for (const auto& t : c.live)
            if (t.parentFolder.empty() && ProToolsTrackInfo::isFolder(t.kind)) folders.insert(t.name);
        EXPECT_EQ(order.folders, folders) << c.what;
    }
}

TEST(CategoryOrderPlan, AnchoredPlanKeepsFoldersInPlace) {
    const struct {
        const char* what;
        // `desired` is the target order and `live` the present one. A live name that is not
        // desired, like "X", is ignored, and a desired name that is neither live nor outside, like
        // "Gone", gets no placement.
        OrderNames desired, live;
        // `fixed` holds names the plan may not move. `outside` holds names not in `live` that must
        // be brought in, so even a single one needs a placement.
        std::set<std::string> fixed, outside;
        // In a placement the second value is the track to go before and the third the track to go
        // after. Both are empty when there is nothing to anchor to, as for the first name into an
        // empty list. A name already standing in order gets no placement.
        std::vector<Placement> plan;
    } cases[] = {
        {"already in order", {"A", "B", "C"}, {"A", "X", "B", "C"}, {}, {}, {}},
        {"reversed pair", {"B", "A"}, {"A", "B"}, {}, {}, {{"B", "A", std::nullopt}}},
        {"single name from outside", {"In"}, {"A"}, {}, {"In"}, {{"In", std::nullopt, std::nullopt}}},
        {"single name at the top", {"A"}, {"A", "B"}, {}, {}, {}},
        {"names on neither side", {"Gone"}, {"A"}, {}, {}, {}},
        {"only outside names",
         {"P", "Q", "R"},
         {},
         {},
         {"P", "Q", "R"},
         {{"P", std::nullopt, std::nullopt}, {"Q", std::nullopt, "P"}, {"R", std::nullopt, "Q"}}},
        // Two fixed folders outweigh three loose names already in order between them.
        {"folders outweigh loose names",
         {"x", "y", "z", "F1", "F2"},
         {"F1", "x", "y", "z", "F2"},
         {"F1", "F2"},
         {},
         {{"z", "F1", std::nullopt}, {"y", "z", std::nullopt}, {"x", "y", std::nullopt}}},
        // Folders swapped relative to desired: only one stays on the chain, neither moves.
        {"folders disagree with desired",
         {"a", "F1", "b", "F2", "c"},
         {"F2", "c", "b", "F1", "a"},
         {"F1", "F2"},
         {},
         {{"b", "F2", std::nullopt}, {"a", "F1", std::nullopt}}},
        {"outside name lands before the next kept one",
         {"A", "In", "F"},
         {"A", "F"},
         {"F"},
         {"In"},
         {{"In", "F", std::nullopt}}},
        {"names after the chain follow it",
         {"F", "x", "y"},
         {"x", "y", "F"},
         {"F"},
         {},
         {{"x", std::nullopt, "F"}, {"y", std::nullopt, "x"}}},
        {"worked example",
         {"B", "A", "F1", "F2"},
         {"A", "F1", "B", "F2"},
         {"F1", "F2"},
         {},
         {{"B", "A", std::nullopt}}},
    };
    // The plan keeps a chain of names already in the desired order and places the rest around it.
    // With "F1, x, y, z, F2" live, the longest chain is x, y, z, F2, but that would force the
    // fixed "F1" to move, so fixed names weigh more and F1, F2 is kept. Where the folders
    // disagree, F2 with c beats F1 alone; "b" goes before F2, and F1 stays put and still anchors
    // "a".
    for (const auto& c : cases) {
        const auto plan = CategoryOrderPlan::anchoredPlan(c.desired, c.live, c.fixed, c.outside);
        // The order of the placements counts, because an anchor may have been placed by an earlier
        // step: "z" goes before "F1" first, then "y" before "z", then "x" before "y".
        EXPECT_EQ(plan, c.plan) << c.what;
        // Checked apart from the expected plan, so that a failure names the folder that was moved.
        for (const auto& p : plan)
            EXPECT_FALSE(c.fixed.contains(p.track)) << c.what << ": moved " << p.track;
    }
}

// The whole organise plan on the worked session: music track above a music folder, speech track
// between two folders, speech before music before sfx.
TEST(CategoryOrderPlan, WorkedExample) {
    const auto s = orderSettings();
    const Live live = {listedTrack("A"), listedTrack("F1", Kind::basicFolder), listedTrack("B"),
                       listedTrack("F2", Kind::basicFolder)};
    // The ranks are B 0, A 1, F1 1 and F2 2. A name goes before a folder of equal rank, so A
    // precedes F1.
    const CategoryOrderPlan::Categories categories = {{"A", Cat::music}, {"B", Cat::speech}};
    const CategoryOrderPlan::FolderCategories folders = {{"F1", {Cat::music}}, {"F2", {Cat::sfx}}};
    const auto order = CategoryOrderPlan::categoryOrder({"A", "B"}, categories, s, live, folders, {});
    // The second part of the order is the set of folders, which the next call takes as its fixed
    // names.
    EXPECT_EQ(order, (CategoryOrderPlan::Order{{"B", "A", "F1", "F2"}, {"F1", "F2"}}));
    // A, F1 and F2 already stand in the desired order and form the chain, so one placement, B
    // before A, turns A, F1, B, F2 into B, A, F1, F2.
    EXPECT_EQ(CategoryOrderPlan::anchoredPlan(order.order, {"A", "F1", "B", "F2"}, order.folders, {}),
              (std::vector<Placement>{{"B", "A", std::nullopt}}));
}

} // namespace
} // namespace kadro
