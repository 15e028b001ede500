/*
 * Pins the category texts and the catalogue's entries to literal values, so a renamed id, a moved
 * enum case or a reordered list fails here. The catalogue is read in two directions: from a
 * category to its ids in order, and from a text to a single entry or id. The last test takes an
 * entry found by its id and sends it through the coder, so it relies on that lookup working first.
 */
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectDecodingFailure;
using testing::expectEachKeyRequired;

// Keeps the order of the entries, so the comparisons below check the order of the catalogue as
// well as its contents.
std::vector<std::string> ids(const std::vector<Subcategory>& entries) {
    std::vector<std::string> out;
    for (const auto& s : entries) out.push_back(s.id);
    return out;
}

TEST(ClipCategory, TextsOrderAndMapKeys) {
    constexpr auto cases = allCases<ClipCategory>();
    EXPECT_EQ(cases.front(), ClipCategory::video);
    EXPECT_EQ(cases.back(), ClipCategory::speech);
    for (auto c : cases) EXPECT_EQ(decode<ClipCategory>(encode(c)), c);
    EXPECT_THROW(decode<ClipCategory>(Json("SFX")), DecodingError);

    // With the enum as key type the map becomes a JSON object with one member per category. A key
    // that is no exact category text fails under its own name, here "Music".
    std::map<ClipCategory, int> masses{{ClipCategory::sfx, 1}, {ClipCategory::music, 2}};
    EXPECT_EQ(encode(masses), Json::parse(R"({"sfx": 1, "music": 2})"));
    expectDecodingFailure<decltype(masses)>(Json::parse(R"({"Music": 2})"), "Music");
}

TEST(SubcategoryCatalog, EntriesPerCategory) {
    // The total is the sum of the three lists below, 5 speech + 4 music + 9 sfx, so a new entry
    // changes two expectations.
    EXPECT_EQ(SubcategoryCatalog::all().size(), 18u);
    EXPECT_EQ(ids(SubcategoryCatalog::subcategories(ClipCategory::speech)),
              (std::vector<std::string>{"dx-sync-dialogue", "dx-studio-speech", "dx-crowd-walla", "dx-non-verbal",
                                        "dx-singing"}));
    EXPECT_EQ(ids(SubcategoryCatalog::subcategories(ClipCategory::music)),
              (std::vector<std::string>{"mx-instrumental", "mx-music-vocals", "mx-electronic", "mx-stems"}));
    auto sfx = ids(SubcategoryCatalog::subcategories(ClipCategory::sfx));
    // Stops the test on a wrong size, since front() and back() must not be called on an empty
    // vector.
    ASSERT_EQ(sfx.size(), 9u);
    EXPECT_EQ(sfx.front(), "fx-ambience");
    EXPECT_EQ(sfx.back(), "fx-ui-beeps");
    for (auto c : {ClipCategory::video, ClipCategory::others, ClipCategory::unknown})
        EXPECT_TRUE(SubcategoryCatalog::subcategories(c).empty());
}

TEST(SubcategoryCatalog, LookupsAreExact) {
    auto foley = SubcategoryCatalog::subcategory("fx-foley");
    ASSERT_TRUE(foley);
    EXPECT_EQ(foley->name, "Foley-type sounds");
    EXPECT_EQ(foley->reliability, Subcategory::Reliability::mediumLow);
    EXPECT_TRUE(foley->isNamingCritical);
    for (auto miss : {"FX-FOLEY", " fx-foley", "fx-my-custom"}) EXPECT_FALSE(SubcategoryCatalog::subcategory(miss));

    // This lookup has its own set of texts, matched exactly. A catalogue id such as "fx-drones" is
    // not one of them and gives an empty result.
    EXPECT_EQ(SubcategoryCatalog::subcategoryID("drones_textures"), "fx-drones");
    EXPECT_EQ(SubcategoryCatalog::subcategoryID("non_verbal_vocal"), "dx-non-verbal");
    for (auto miss : {"Drones_Textures", "fx-drones", "silence"})
        EXPECT_FALSE(SubcategoryCatalog::subcategoryID(miss));
}

TEST(Subcategory, CodingUsesStoredReliabilityTexts) {
    auto crowd = *SubcategoryCatalog::subcategory("dx-crowd-walla");
    Json j = encode(crowd);
    EXPECT_EQ(j, Json::parse(R"({"id": "dx-crowd-walla", "name": "Crowd / walla", "category": "speech",
                                 "reliability": "medHigh", "isNamingCritical": false})"));
    EXPECT_EQ(decode<Subcategory>(j), crowd);
    expectEachKeyRequired<Subcategory>(j, {"id", "name", "category", "reliability", "isNamingCritical"});
    // The stored text is "medHigh", and the longer spelling is refused rather than read as a
    // synonym.
    j["reliability"] = "mediumHigh";
    expectDecodingFailure<Subcategory>(j, "reliability");

    auto renamed = crowd;
    renamed.name = "Walla";
    EXPECT_NE(renamed, crowd);
}

} // namespace
} // namespace kadro
