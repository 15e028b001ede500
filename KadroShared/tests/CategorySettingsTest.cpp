/*
 * Covers how CategorySettings is read from and written to JSON, and how stored values resolve to
 * colours, cells, template tracks and names. Decoding fills in defaults, converts colours of
 * earlier palettes and reports bad input by key path, while encoding writes the values as they
 * are. The query tests mostly start from the factory settings and copy them before changing
 * anything. For a track they pass the tags of its clips: when those agree on one bucket its values
 * are used, otherwise the category's.
 */
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectDecodingFailure;
using C = ClipCategory;
using Cell = ProToolsPaletteCell;

// Goes through the real decoder, so migration and validation apply to each JSON literal used
// below.
CategorySettings decoded(const char* json) {
    return decode<CategorySettings>(Json::parse(json));
}

TEST(CategorySettings, EmptyObjectTakesDefaults) {
    auto s = decoded("{}");
    EXPECT_EQ(s.order, CategorySettings::defaultOrder());
    EXPECT_EQ(s.order.size(), 5u);
    EXPECT_TRUE(s.categoryRows.empty() && s.bucketRows.empty() && s.bucketOrder.empty() &&
                s.tagHome.empty() && s.customBuckets.empty() && s.removedBuckets.empty());
    // No row is stored, so these values come from the built-in category defaults.
    EXPECT_EQ(s.color(C::video), 0xFF2E7D32u);
    EXPECT_EQ(s.proToolsColor(C::others), (Cell{3, 23}));
    EXPECT_EQ(s.templateTrack(C::music), std::nullopt);
    // An explicit null is treated like a missing key, not as an error.
    EXPECT_EQ(decoded(R"({"order":null,"tagHome":null})"), s);
}

TEST(CategorySettings, EncodingWritesEveryKeyUnmigrated) {
    Json j = encode(CategorySettings::factory());
    for (const char* key :
         {"order", "categoryRows", "bucketRows", "bucketOrder", "tagHome", "customBuckets", "removedBuckets"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["order"], Json::parse(R"(["speech","music","sfx","unknown","others"])"));
    // Colours are written as unsigned decimal ARGB: 4280795645 is 0xFF27C1FD. The unset name is
    // left out of the row.
    EXPECT_EQ(j["categoryRows"]["sfx"],
              Json::parse(R"({"color":4280795645,"proToolsColor":{"row":1,"column":20},
                                                      "templateTrack":"Other SFX","isMonoToStereo":true})"));
    // An empty set still appears, as an empty array.
    EXPECT_EQ(j["removedBuckets"], Json::array());
}

// A category colour is translated first and then dropped if it equals the category default. A row
// emptied that way is erased, but one that was already empty in the input stays, and a colour no
// palette knows, 4279383126 or 0xFF123456, passes unchanged.
TEST(CategorySettings, DecodeMigratesColours) {
    struct Case {
        const char* json;
        std::optional<CategoryRowSettings> speech;
    };
    // Expected when the colour is dropped but another field keeps the row alive.
    CategoryRowSettings templateOnly;
    templateOnly.templateTrack = "Other Dx";
    for (const auto& c : {
             Case{R"({"categoryRows":{"speech":{"color":4293348412}}})",
                  std::nullopt}, // FFE74C3C, earlier default
             Case{R"({"categoryRows":{"speech":{"color":4290516246,"templateTrack":"Other Dx"}}})",
                  templateOnly},
             Case{R"({"categoryRows":{"speech":{}}})", CategoryRowSettings{}},
             Case{R"({"categoryRows":{"speech":{"color":4279383126}}})",
                  CategoryRowSettings{std::nullopt, 0xFF123456, std::nullopt, std::nullopt, std::nullopt}},
         }) {
        auto s = decoded(c.json);
        auto it = s.categoryRows.find(C::speech);
        if (!c.speech)
            EXPECT_EQ(it, s.categoryRows.end()) << c.json;
        else
            EXPECT_TRUE(it != s.categoryRows.end() && it->second == *c.speech) << c.json;
    }
    // A first-generation colour that translates to the category default goes; the row with it.
    EXPECT_TRUE(decoded(R"({"categoryRows":{"sfx":{"color":4278680309}}})").categoryRows.empty()); // FF077AF5
    // Bucket "a" holds 0xFFBC1516, which becomes 0xFFBC000D. It is kept although speech has that
    // default, since a bucket has no default of its own to compare with; the cell is untouched.
    auto buckets = decoded(R"({"bucketRows":{"a":{"color":4290516246,"proToolsColor":{"row":1,"column":8}},
                                             "b":{"color":4279383126},"c":{}}})");
    EXPECT_EQ(buckets.bucketRows.at("a").color, 0xFFBC000Du);
    EXPECT_EQ(buckets.bucketRows.at("a").proToolsColor, (Cell{1, 8}));
    EXPECT_EQ(buckets.bucketRows.at("b").color, 0xFF123456u);
    // The empty row "c" survives decoding too.
    EXPECT_EQ(buckets.bucketRows.size(), 3u);
}

// The factory colours are the current palette's, so one save and reload changes nothing.
TEST(CategorySettings, FactoryIsUnchangedByARoundTrip) {
    const auto& factory = CategorySettings::factory();
    EXPECT_EQ(CategorySettings::initial(), factory);
    EXPECT_EQ(decode<CategorySettings>(encode(factory)), factory);
    EXPECT_EQ(factory.color(C::sfx), 0xFF27C1FDu);
    // The speech colour is left unset because it equals the default; a stored copy would be
    // dropped on reload and break the round trip.
    EXPECT_EQ(factory.categoryRows.at(C::speech).color, std::nullopt);
    EXPECT_EQ(factory.color(C::speech), 0xFFBC000Du);
    EXPECT_EQ(factory.categoryRows.at(C::speech).templateTrack, "Other Dx");
    EXPECT_EQ(factory.bucketRows.at("dx-sync-dialogue").color, 0xFFBE8911u);
    EXPECT_EQ(factory.proToolsColor(C::sfx), (Cell{1, 20}));
}

// Walks the fallback from clip tags to bucket to category with known factory values.
TEST(CategorySettings, TrackQueriesWithFactorySettings) {
    const auto& s = CategorySettings::factory();
    using Tags = CategorySettings::ClipTags;
    EXPECT_EQ(s.color(Tags{"dx-sync-dialogue", "dx-sync-dialogue"}, C::speech), 0xFFBE8911u);
    // Two different buckets have no common colour, so the category's is used.
    EXPECT_EQ(s.color(Tags{"dx-sync-dialogue", "dx-studio-speech"}, C::speech), 0xFFBC000Du);
    // Untagged clips and a track without clips both end at the category.
    EXPECT_EQ(s.color(Tags{std::nullopt, std::nullopt}, C::speech), 0xFFBC000Du);
    EXPECT_EQ(s.color(Tags{}, C::speech), 0xFFBC000Du);
    EXPECT_EQ(s.color(Tags{"fx-foley"}, C::speech), 0xFFBC000Du);   // a bucket of another category
    EXPECT_EQ(s.color(Tags{"nowhere-id"}, C::speech), 0xFFBC000Du); // neither catalogue nor custom
    EXPECT_EQ(s.proToolsColor(Tags{"dx-sync-dialogue"}, C::speech), (Cell{1, 11}));
    EXPECT_EQ(s.proToolsColor(Tags{"dx-singing"}, C::speech), (Cell{1, 8})); // category default cell
    // Foley has a track of its own, but the second clip lives in another bucket, so the category
    // track is chosen.
    EXPECT_EQ(s.templateTrack(Tags{"fx-foley", "fx-impacts"}, C::sfx), "Other SFX");
    EXPECT_EQ(s.templateTrack(Tags{"fx-impacts", "fx-whooshes"}, C::sfx), "Other SFX");
    EXPECT_EQ(s.templateTrack(Tags{"fx-foley", "fx-foley"}, C::sfx), "Foley");

    auto moved = s;
    moved.tagHome["dx-singing"] = "dx-sync-dialogue";
    // The tags differ but now share a home, and agreement is judged by the bucket, so its colour
    // applies.
    EXPECT_EQ(moved.color(Tags{"dx-singing", "dx-sync-dialogue"}, C::speech), 0xFFBE8911u);
    moved.tagHome["dx-singing"] = "";
    EXPECT_EQ(moved.color(Tags{"dx-singing"}, C::speech), 0xFFBC000Du);
}

TEST(CategorySettings, RoutingAndTemplateNames) {
    const auto& s = CategorySettings::factory();
    EXPECT_EQ(s.category("Other Dx"), C::speech);
    // The lookup from track name to category is case-sensitive, and an empty name matches nothing.
    EXPECT_EQ(s.category("other dx"), std::nullopt);
    EXPECT_EQ(s.category(""), std::nullopt);
    // This name belongs to a bucket, and bucket tracks are not considered here.
    EXPECT_EQ(s.category("Sync Dialogue"), std::nullopt);
    // `order` first, then the categories it leaves out in declared order.
    auto routed = s;
    // Video and speech now share a name, so the search order decides. With just music listed,
    // video is reached before speech.
    routed.categoryRows[C::video].templateTrack = "Other Dx";
    routed.order = {C::speech};
    EXPECT_EQ(routed.category("Other Dx"), C::speech);
    routed.order = {C::music};
    EXPECT_EQ(routed.category("Other Dx"), C::video);

    // Collects category and bucket tracks into one set, without duplicates.
    EXPECT_EQ(s.allTemplateTrackNames(),
              (std::set<std::string>{"MX temp", "Other SFX", "Other Dx", "Studio Speech", "Sync Dialogue",
                                     "Ambience", "Designed FX", "Foley", "Hard FX"}));
}

TEST(CategorySettings, BucketOrderAndNames) {
    // The stored order names a removed bucket and an unknown one, and leaves out two catalogue
    // buckets and both custom ones.
    auto s = decoded(R"({
        "removedBuckets": ["dx-crowd-walla"],
        "customBuckets": {"zeta": "speech", "Alpha": "speech", "mx-own": "music"},
        "bucketOrder": {"speech": ["dx-crowd-walla", "nowhere", "dx-singing", "dx-studio-speech"]}})");
    // Removed and unknown ids are skipped and the listed ones come first. Then follow the
    // remaining catalogue buckets, and last the custom ones of this category sorted by id, which
    // leaves out mx-own.
    EXPECT_EQ(s.orderedBucketIDs(C::speech),
              (std::vector<std::string>{"dx-singing", "dx-studio-speech", "dx-sync-dialogue", "dx-non-verbal",
                                        "Alpha", "zeta"}));
    EXPECT_EQ(s.orderedBucketIDs(C::video), std::vector<std::string>{});

    EXPECT_EQ(s.bucketName("nowhere"), "New subcategory");
    EXPECT_EQ(s.bucketName("dx-singing"), "Singing / vocal performance");
    // An unnamed custom bucket borrows the title of its single tag; a second tag makes that
    // ambiguous, so the generic title returns.
    s.tagHome = {{"dx-singing", "zeta"}};
    EXPECT_EQ(s.bucketName("zeta"), "Singing / vocal performance");
    s.tagHome["dx-non-verbal"] = "zeta";
    EXPECT_EQ(s.bucketName("zeta"), "New subcategory");
    EXPECT_EQ(s.subcategories("zeta", C::speech).size(), 2u);
    // A stored empty name is still a name and is returned as it is, without fallback.
    s.bucketRows["zeta"].name = "";
    EXPECT_EQ(s.bucketName("zeta"), "");
}

TEST(CategorySettings, RemovedBucketsOrderCarriesNoMeaning) {
    EXPECT_EQ(decoded(R"({"removedBuckets":["a","b"]})"), decoded(R"({"removedBuckets":["b","a"]})"));
}

// The path must lead to the exact element, with array positions in brackets and map keys joined by
// dots.
TEST(CategorySettings, FailuresNameTheKey) {
    struct Case {
        const char* json;
        const char* keyPath;
    };
    // Category names match by exact case. Colours must fit 32 unsigned bits, so -1 and 4294967296,
    // one past the largest value, both fail, and a missing field is reported under its own name.
    for (auto c :
         {Case{R"({"order":["Speech"]})", "order[0]"}, Case{R"({"order":"speech"})", "order"},
          Case{R"({"categoryRows":{"Video":{}}})", "categoryRows.Video"},
          Case{R"({"bucketOrder":{"dialog":[]}})", "bucketOrder.dialog"},
          Case{R"({"customBuckets":{"x":"fx"}})", "customBuckets.x"},
          Case{R"({"bucketRows":{"a":{"color":-1}}})", "bucketRows.a.color"},
          Case{R"({"bucketRows":{"a":{"color":4294967296}}})", "bucketRows.a.color"},
          Case{R"({"categoryRows":{"sfx":{"proToolsColor":{"row":1}}}})",
               "categoryRows.sfx.proToolsColor.column"},
          Case{R"({"categoryRows":{"sfx":{"isMonoToStereo":"yes"}}})", "categoryRows.sfx.isMonoToStereo"}}) {
        expectDecodingFailure<CategorySettings>(Json::parse(c.json), c.keyPath);
    }
}

} // namespace
} // namespace kadro
