/*
 * Checks how template routes are lifted out of category settings, laid over other settings and
 * kept on disk, and how the template selection file moves into the Panel folder. Routes go from
 * the settings' rows into two string-keyed maps, and from there either back onto rows through
 * applied or through the store into a JSON file. The disk tests work in scratch folders of their
 * own. Where a write or move is made to fail, they expect one log line and no exception.
 */
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/PanelTemplateRouteStore.h"
#include "KadroShared/Core/Managers/PanelTemplateStorage.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using C = ClipCategory;
using testing::ScratchFolder;

// Builds settings whose rows carry a route and nothing else; a test that needs other row values
// sets them afterwards. An empty string is stored as a route that is set but blank, which differs
// from an absent one.
CategorySettings routed(std::map<C, std::string> categories, std::map<std::string, std::string> buckets) {
    CategorySettings s;
    for (const auto& [c, track] : categories)
        s.categoryRows[c].templateTrack = track;
    for (const auto& [id, track] : buckets)
        s.bucketRows[id].templateTrack = track;
    return s;
}

TEST(TemplateRoutes, TakenOutAndLaidOver) {
    EXPECT_EQ(PanelTemplateRoutes(CategorySettings::factory()).categories,
              (std::map<std::string, std::string>{
                  {"music", "MX temp"}, {"sfx", "Other SFX"}, {"speech", "Other Dx"}}));
    auto none = PanelTemplateRoutes(CategorySettings{});
    // Settings without rows give two empty maps, yet the encoded form still writes both keys. The
    // store test below relies on both being there when a file is read.
    EXPECT_TRUE(none.categories.empty() && none.buckets.empty());
    EXPECT_EQ(encode(none), Json::parse(R"({"categories":{},"buckets":{}})"));

    auto first = routed({{C::music, "MX"}, {C::speech, "DX"}}, {{"fx-foley", "Foley"}, {"dx-singing", ""}});
    // Set on the source settings alone, so that a later check can show it does not travel with the
    // routes.
    first.categoryRows[C::music].isMonoToStereo = true;
    auto second =
        routed({{C::sfx, "FX"}, {C::speech, "Dialog"}}, {{"fx-foley", "Steps"}, {"fx-risers", "Risers"}});
    second.categoryRows[C::sfx].name = "Effects";
    PanelTemplateRoutes routes(first);
    // The blank "dx-singing" route is not taken out: an empty track name counts as no route.
    EXPECT_EQ(routes.buckets, (std::map<std::string, std::string>{{"fx-foley", "Foley"}}));

    auto laid = routes.applied(second);
    // Laying over replaces the target's routes as a set and does not merge them. "Steps" becomes
    // "Foley", "Dialog" becomes "DX", and the target's routes for sfx and "fx-risers", which the
    // source lacks, are cleared.
    EXPECT_EQ(PanelTemplateRoutes(laid), routes);
    EXPECT_EQ(laid.categoryRows.at(C::sfx).name, "Effects"); // other values stay
    EXPECT_EQ(laid.categoryRows.at(C::sfx).templateTrack, std::nullopt);
    EXPECT_EQ(laid.categoryRows.at(C::music).isMonoToStereo, std::nullopt); // only the route is laid over
    EXPECT_FALSE(laid.bucketRows.contains("fx-risers"));                    // its row held only the route

    // A row whose route is already blank is left exactly as it was, neither removed nor reset to
    // an absent value.
    auto keepsEmpty = routed({}, {{"fx-foley", ""}});
    EXPECT_EQ(PanelTemplateRoutes(CategorySettings{}).applied(keepsEmpty), keepsEmpty);

    // An unknown category key such as "sfxx" is skipped without an error, while an unfamiliar
    // bucket id gets a row of its own.
    PanelTemplateRoutes handEdited;
    handEdited.categories = {{"sfxx", "FX"}, {"sfx", "FX"}};
    handEdited.buckets = {{"custom-4", "New"}};
    auto added = handEdited.applied(CategorySettings{});
    EXPECT_EQ(added.categoryRows.size(), 1u);
    EXPECT_EQ(added.categoryRows.at(C::sfx).templateTrack, "FX");
    EXPECT_EQ(added.bucketRows.at("custom-4").templateTrack, "New");
}

TEST(TemplateRoutes, StoreReadsOnceAndWritesChanges) {
    ScratchFolder dir;
    const auto file = dir / PanelTemplateRouteStore::fileName;
    // A file missing one of the two keys is not read in part: the store reports no routes at all.
    ScratchFolder::write(file, R"({"categories":{"sfx":"FX"}})"); // lacks "buckets"
    PanelTemplateRouteStore store(dir.path());
    EXPECT_EQ(store.routes(), std::nullopt);

    PanelTemplateRoutes routes;
    routes.categories["sfx"] = "FX";
    store.save(routes);
    EXPECT_EQ(ScratchFolder::contents(file), R"({"buckets":{},"categories":{"sfx":"FX"}})");
    // With the file gone, any write would bring it back, so its absence after the next save shows
    // that equal routes are not written again.
    std::filesystem::remove(file);
    store.save(routes); // unchanged: nothing written
    EXPECT_FALSE(std::filesystem::exists(file));
    routes.buckets["fx-foley"] = "Foley";
    store.save(routes);
    // A second store on the same folder has to read the file, so this checks the disk and not the
    // first store's memory.
    EXPECT_EQ(PanelTemplateRouteStore(dir.path()).routes(), routes);

    // A plain file stands where a parent folder is needed, so the save fails whatever rights the
    // test runs with.
    ScratchFolder::write(dir / "blocker", "x");
    PanelTemplateRouteStore failing(dir / "blocker" / "Panel");
    testing::LogCapture log;
    failing.save(routes);
    // The routes stay available in memory although they could not be written.
    EXPECT_EQ(failing.routes(), routes);
    auto lines = log.messages("PanelTemplateRouteStore:");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        lines[0].starts_with("PanelTemplateRouteStore: could not save panelTemplateRoutes-v1.json: "));
}

TEST(TemplateRoutes, SelectionMovesIntoThePanelFolder) {
    ScratchFolder dir;
    const auto old = dir / "panelTemplate-v1.json";
    const auto moved = dir.path() / "Panel" / "panelTemplate-v1.json";
    // With no old file the call must not even create the Panel folder.
    PanelTemplateStorage::migrateSelection(dir.path()); // nothing to move
    EXPECT_FALSE(std::filesystem::exists(dir / "Panel"));

    ScratchFolder::write(old, "old");
    PanelTemplateStorage::migrateSelection(dir.path());
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_EQ(ScratchFolder::contents(moved), "old");

    // An old file that turns up again never overwrites the one already moved.
    ScratchFolder::write(old, "older");
    PanelTemplateStorage::migrateSelection(dir.path()); // both there: both stay
    EXPECT_EQ(ScratchFolder::contents(old), "older");
    EXPECT_EQ(ScratchFolder::contents(moved), "old");

    ScratchFolder other;
    ScratchFolder::write(other / "panelTemplate-v1.json", "x");
    // The name Panel is taken by a plain file, so the folder cannot be made. The old file must
    // survive the failed move.
    ScratchFolder::write(other / "Panel", "a file where the folder goes");
    testing::LogCapture log;
    PanelTemplateStorage::migrateSelection(other.path());
    EXPECT_EQ(ScratchFolder::contents(other / "panelTemplate-v1.json"), "x");
    auto lines = log.messages("PanelTemplateStorage:");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("PanelTemplateStorage: could not move panelTemplate-v1.json: "));
}

} // namespace
} // namespace kadro
