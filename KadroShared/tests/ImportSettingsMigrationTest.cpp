/*
 * Feeds first-version settings, as JSON text, to ImportSettingsMigration and compares the result
 * with settings of the present form. Bad input doesn't throw: a text that is no object gives the
 * defaults, and an unusable value is dropped or falls back on its own. The last test covers
 * SettingsPresetFile, which wraps settings in a versioned envelope when writing and, when reading,
 * chooses between that envelope, the migration and nullopt.
 */
#include "KadroShared/Models/Settings/ImportSettingsMigration.h"
#include "KadroShared/Core/Managers/SettingsPresetFile.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using C = ClipCategory;
using Cell = ProToolsPaletteCell;
using S = ImportSettings;

CategorySettings builtFromNothing() {
    CategorySettings s; // the default order, every other field empty
    return s;
}

TEST(ImportSettingsMigration, NotAnObjectGivesTheDefaults) {
    // Besides other JSON types, these include an empty text, an unclosed brace and a byte that is
    // invalid UTF-8, so parse failures must be absorbed too.
    for (const char* text : {"", "[]", "null", "\"x\"", "{", "\xff"})
        EXPECT_EQ(ImportSettingsMigration::migrated(text), ImportSettings{}) << text;
    // An empty object is accepted as settings without any choices: its category part is built from
    // the keys present and doesn't start from CategorySettings::initial().
    auto empty = ImportSettingsMigration::migrated("{}");
    ImportSettings expected;
    expected.categorySettings = builtFromNothing();
    EXPECT_EQ(empty, expected);
    EXPECT_NE(empty.categorySettings, CategorySettings::initial());
}

TEST(ImportSettingsMigration, ScalarKeys) {
    struct Case {
        const char* json;
        std::function<bool(const S&)> holds;
    };
    // The stored spellings are matched exactly, oddities included: "keepOriginalname" is
    // recognised, while the tidier "keepOriginalNames" falls back to renameAll. The colour styles
    // even cross over, as the stored "proToolsDefault" means colorPalette and "defaultColoryStyle"
    // means proToolsDefault. For switches the numbers 0 and 1 count as false and true; 2, a text
    // or null leaves the default, which is off for the backup and on for the video tracks.
    for (const auto& c : std::vector<Case>{
             {R"({"trackRenameOption":"keepOriginalname"})",
              [](auto& s) { return s.trackRenaming == S::TrackRenaming::keepOriginalNames; }},
             {R"({"trackRenameOption":"keepOriginalNames"})",
              [](auto& s) { return s.trackRenaming == S::TrackRenaming::renameAll; }},
             {R"({"colorStyle":"proToolsDefault"})",
              [](auto& s) { return s.colorStyle == S::ColorStyle::colorPalette; }},
             {R"({"colorStyle":"defaultColoryStyle"})",
              [](auto& s) { return s.colorStyle == S::ColorStyle::proToolsDefault; }},
             {R"({"colorStyle":"none"})", [](auto& s) { return s.colorStyle == S::ColorStyle::none; }},
             {R"({"namingStyle":"lowercase"})",
              [](auto& s) { return s.namingStyle == S::NamingStyle::lowercase; }},
             {R"({"namingStyle":3})", [](auto& s) { return s.namingStyle == S::NamingStyle::titleCasing; }},
             {R"({"createBackup":1})", [](auto& s) { return s.createsBackup; }},
             {R"({"createBackup":2})", [](auto& s) { return !s.createsBackup; }},
             {R"({"createBackup":"true"})", [](auto& s) { return !s.createsBackup; }},
             {R"({"showVideoTracks":0})", [](auto& s) { return !s.showsVideoTracks; }},
             {R"({"showVideoTracks":null})", [](auto& s) { return s.showsVideoTracks; }},
             {R"({"chainToNextMinute":false})", [](auto& s) { return !s.chainsToNextMinute; }},
         })
        EXPECT_TRUE(c.holds(ImportSettingsMigration::migrated(c.json))) << c.json;
}

TEST(ImportSettingsMigration, CategoryKeys) {
    struct Case {
        const char* json;
        std::function<bool(const CategorySettings&)> holds;
    };
    // A colour must fit 32 bits: -1, 4294967296 and 1e300 are dropped, while 4294967295.7 loses
    // its fraction and just fits. Category maps are sparse, so a rejected value leaves no row at
    // all, and the size checks below rely on that.
    for (
        const auto& c : std::vector<Case>{
            {R"({"categoryOrder":["video","sfx","sfx","dialog"]})",
             [](auto& s) {
                 // Unknown names and the repeated sfx are skipped, then the categories not
                 // mentioned follow in their default order, so each category appears exactly once.
                 return s.order == std::vector<C>{C::sfx, C::speech, C::music, C::unknown, C::others};
             }},
            {R"({"categoryOrder":["sfx",1]})",
             [](auto& s) { return s.order == CategorySettings::defaultOrder(); }},
            {R"({"categoryColors":{"speech":4290510861}})", [](auto& s) { return s.categoryRows.empty(); }},
            {R"({"categoryColors":{"speech":-1,"music":4294967296,"sfx":1e300}})",
             [](auto& s) { return s.categoryRows.empty(); }},
            {R"({"categoryColors":{"music":4294967295.7}})",
             [](auto& s) { return s.categoryRows.at(C::music).color == 0xFFFFFFFFu; }},
            {R"({"categoryColors":{"music":4290516246}})", // a first-version palette colour is repainted
             [](auto& s) { return s.categoryRows.at(C::music).color == 0xFFBC000Du; }},
            {R"({"categoryProToolsColors":{"sfx":[1,21],"music":[2],"speech":[1,2,3]}})",
             [](auto& s) { return s.categoryRows.empty(); }},
            {R"({"categoryProToolsColors":{"sfx":[1e300,2],"music":[2.9,-4]}})",
             [](auto& s) {
                 // Both numbers must fit an integer, so 1e300 loses the sfx cell. Fractions are
                 // cut off, 2.9 to 2, and a negative number is kept as it is.
                 return s.categoryRows.size() == 1 &&
                        s.categoryRows.at(C::music).proToolsColor == Cell{2, -4};
             }},
            {R"({"categoryCustomNames":{"music":" \tMX  ","speech":"Dialog\n","sfx":"  "}})",
             [](auto& s) {
                 // The blank sfx name leaves no row, and the surviving name keeps its line break.
                 return s.categoryRows.size() == 1 && s.categoryRows.at(C::speech).name == "Dialog\n";
             }},
            {R"({"categorySelectedTracks":{"music":"","sfx":" FX "}})",
             [](auto& s) {
                 // An empty track name counts as no choice, but a real one is stored with its
                 // surrounding spaces.
                 return s.categoryRows.size() == 1 && s.categoryRows.at(C::sfx).templateTrack == " FX ";
             }},
            {R"({"categoryMonoToStereo":{"music":false,"sfx":1,"bogus":true}})",
             [](auto& s) {
                 // For a category, false is the same as no entry, so music gets no row; the number
                 // 1 counts as true, and an unknown category is ignored.
                 return s.categoryRows.size() == 1 && s.categoryRows.at(C::sfx).isMonoToStereo == true;
             }},
            {R"({"subMonoOverride":{"custom-1":false},"subTrackOverride":{"fx-foley":""}})",
             [](auto& s) {
                 // Buckets differ from categories here: false and the empty track name are kept as
                 // values of their own, so they stay distinct from a field that was never set.
                 return s.bucketRows.at("custom-1").isMonoToStereo == false &&
                        s.bucketRows.at("fx-foley").templateTrack == "" && s.bucketRows.size() == 2;
             }},
            {R"({"subColorOverride":{"fx-foley":4278237688,"fx-ambience":"red"},"subCustomNames":{"fx-ambience":""}})",
             [](auto& s) {
                 // 4278237688 is 0xFF00B9F8, an old palette colour that is exchanged for a new
                 // one. The colour "red" and the empty name are both dropped, yet the bucket keeps
                 // an empty row, where a category would have none.
                 return s.bucketRows.at("fx-foley").color == 0xFF27C1FDu && // repainted
                        s.bucketRows.at("fx-ambience") == CategoryRowSettings{};
             }},
            {R"({"subOrder":{"speech":["a",2],"music":["m"],"nope":["x"]}})",
             [](auto& s) {
                 // The number 2 spoils the whole speech list, as in the category order, but the
                 // music list beside it survives. The unknown category is dropped.
                 return s.bucketOrder == std::map<C, std::vector<std::string>>{{C::music, {"m"}}};
             }},
            {R"({"tagHome":{"fx-foley":"","fx-risers":7},"customSubBuckets":{"c-1":"sfx","c-2":"dialog"},
                 "removedSubBuckets":["fx-drones","fx-drones"]})",
             [](auto& s) {
                 // These maps are filtered entry by entry: the number 7 and the unknown category
                 // "dialog" cost only their own entries. An empty home is a valid value and stays,
                 // and the repeated removal merges in the set.
                 return s.tagHome == std::map<std::string, std::string>{{"fx-foley", ""}} &&
                        s.customBuckets == std::map<std::string, C>{{"c-1", C::sfx}} &&
                        s.removedBuckets == std::set<std::string>{"fx-drones"};
             }},
            {R"({"removedSubBuckets":["a",null]})", [](auto& s) { return s.removedBuckets.empty(); }},
        })
        EXPECT_TRUE(c.holds(ImportSettingsMigration::migrated(c.json).categorySettings))
            << c.json << "\n"
            << encode(ImportSettingsMigration::migrated(c.json).categorySettings).dump();
}

TEST(ImportSettingsMigration, AllKeysGiveExactSettings) {
    // One object with all kinds of keys together, to show that they don't disturb each other. The
    // last key isn't a setting and must leave no trace.
    const char* v1 = R"({
        "trackRenameOption": "keepOriginalname", "colorStyle": "none", "namingStyle": "uppercase",
        "createBackup": true, "showVideoTracks": false, "highlightIncompleteMetadata": 0,
        "chainToNextMinute": false, "categoryOrder": ["music", "speech"],
        "categoryCustomNames": {"music": "Score"}, "categoryColors": {"music": 4280647919},
        "categoryProToolsColors": {"music": [2, 3]}, "categorySelectedTracks": {"speech": "DX A"},
        "categoryMonoToStereo": {"sfx": true},
        "subCustomNames": {"fx-foley": "Steps"}, "subColorOverride": {"fx-foley": 1},
        "subProToolsColorOverride": {"fx-foley": [3, 1]}, "subTrackOverride": {"fx-foley": "Foley"},
        "subMonoOverride": {"fx-foley": true},
        "subOrder": {"sfx": ["fx-foley"]}, "tagHome": {"fx-risers": "fx-foley"},
        "customSubBuckets": {"custom-5": "music"}, "removedSubBuckets": ["fx-drones"],
        "activePresetName": "ignored here"})";
    ImportSettings expected;
    expected.trackRenaming = S::TrackRenaming::keepOriginalNames;
    expected.colorStyle = S::ColorStyle::none;
    expected.namingStyle = S::NamingStyle::uppercase;
    expected.createsBackup = true;
    expected.showsVideoTracks = false;
    expected.highlightsIncompleteMetadata = false;
    expected.chainsToNextMinute = false;
    CategorySettings& c = expected.categorySettings;
    // Clears the category part through the reference, so it holds nothing but the default order
    // and what the lines below add.
    c = CategorySettings{};
    // The stored order names music and speech; the remaining three are appended.
    c.order = {C::music, C::speech, C::sfx, C::unknown, C::others};
    // 4280647919 is 0xFF2580EF and passes unchanged, since only certain old palette colours are
    // exchanged. The empty last two fields are the track and the mono switch, which the object
    // doesn't give for music.
    c.categoryRows[C::music] = {"Score", 0xFF2580EFu, Cell{2, 3}, std::nullopt, std::nullopt};
    c.categoryRows[C::speech].templateTrack = "DX A";
    c.categoryRows[C::sfx].isMonoToStereo = true;
    // The colour 1 is stored as it is, with no opacity added.
    c.bucketRows["fx-foley"] = {"Steps", 1u, Cell{3, 1}, "Foley", true};
    c.bucketOrder[C::sfx] = {"fx-foley"};
    c.tagHome["fx-risers"] = "fx-foley";
    c.customBuckets["custom-5"] = C::music;
    c.removedBuckets = {"fx-drones"};
    EXPECT_EQ(encode(ImportSettingsMigration::migrated(v1)), encode(expected));
    EXPECT_EQ(ImportSettingsMigration::migrated(v1), expected);
}

TEST(SettingsPresetFile, RoundTripAndEnvelope) {
    ImportSettings settings;
    settings.createsBackup = true;
    std::string text = SettingsPresetFile::encoded(settings);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It fixes the key order, the two-space indent and the written version 2.
    EXPECT_EQ(text.rfind("{\n  \"kadroSettingsVersion\": 2,\n  \"settings\": {", 0), 0u) << text;
    EXPECT_EQ(SettingsPresetFile::decoded(text), settings);

    // The version argument brings its own comma, so an empty one leaves the key out and the text
    // is still valid JSON.
    auto envelope = [](const char* version, const char* inner) {
        return std::string("{") + version + "\"settings\":" + inner + "}";
    };
    // A higher version than the written one is still read, with the fields that are known.
    EXPECT_TRUE(
        SettingsPresetFile::decoded(envelope("\"kadroSettingsVersion\":7,", R"({"createsBackup":true})"))
            ->createsBackup);
    EXPECT_EQ(SettingsPresetFile::decoded(envelope("\"kadroSettingsVersion\":1,", "{}")), ImportSettings{});
    // "settings" isn't a first-version key, so without a version nothing identifies the object and
    // there is no result.
    EXPECT_EQ(SettingsPresetFile::decoded(envelope("", "{}")), std::nullopt);

    auto v1 = SettingsPresetFile::decoded(R"({"createBackup":true})");
    EXPECT_EQ(v1, ImportSettingsMigration::migrated(R"({"createBackup":true})"));
    // Without the version the object is no envelope; a first-version key makes it a first-version file.
    EXPECT_EQ(SettingsPresetFile::decoded(R"({"settings":{},"namingStyle":"lowercase"})")->namingStyle,
              S::NamingStyle::lowercase);
    // A bucket key such as subOrder isn't enough to recognise a first-version file, although the
    // migration reads it. A version given as text doesn't make an envelope either.
    for (const char* none :
         {"[]", "\"x\"", "", R"({"subOrder":{}})", R"({"kadroSettingsVersion":"2","settings":{}})"})
        EXPECT_EQ(SettingsPresetFile::decoded(none), std::nullopt) << none;
    // Fewer than the keys the migration reads, because just these mark an object as a
    // first-version file. A change to the list changes which files are accepted.
    EXPECT_EQ(SettingsPresetFile::v1Keys().size(), 13u);
}

} // namespace
} // namespace kadro
