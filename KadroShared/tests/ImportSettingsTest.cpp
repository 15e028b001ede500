#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectDecodingFailure;
using Style = ImportSettings::NamingStyle;

TEST(ImportSettings, KeyedForm) {
    auto defaults = decode<ImportSettings>(Json::parse("{}"));
    EXPECT_EQ(defaults, ImportSettings{});
    EXPECT_EQ(defaults.categorySettings, CategorySettings::initial());

    EXPECT_EQ(decode<ImportSettings>(Json::parse(R"({"namingStyle":null})")).namingStyle, Style::titleCasing);
    auto backup = decode<ImportSettings>(Json::parse(R"({"createsBackup":true})"));
    EXPECT_TRUE(backup.createsBackup);
    EXPECT_TRUE(backup.showsVideoTracks && backup.highlightsIncompleteMetadata && backup.chainsToNextMinute);

    auto sample = decode<ImportSettings>(Json::parse(R"({
        "categorySettings": {"order": ["music", "speech"]},
        "trackRenaming": "keepOriginalNames", "namingStyle": "uppercase", "colorStyle": "none",
        "createsBackup": true, "showsVideoTracks": false, "highlightsIncompleteMetadata": false,
        "chainsToNextMinute": false})"));
    EXPECT_EQ(sample.categorySettings.order, (std::vector{ClipCategory::music, ClipCategory::speech}));
    EXPECT_EQ(sample.trackRenaming, ImportSettings::TrackRenaming::keepOriginalNames);
    EXPECT_EQ(sample.namingStyle, Style::uppercase);
    EXPECT_EQ(sample.colorStyle, ImportSettings::ColorStyle::none);
    EXPECT_FALSE(sample.showsVideoTracks || sample.highlightsIncompleteMetadata || sample.chainsToNextMinute);
    EXPECT_EQ(decode<ImportSettings>(encode(sample)), sample);

    Json written = encode(ImportSettings{});
    EXPECT_EQ(written.size(), 8u);
    EXPECT_EQ(written["trackRenaming"], "renameAll");
    EXPECT_EQ(written["colorStyle"], "colorPalette");
    EXPECT_EQ(written["createsBackup"], false);
    EXPECT_EQ(written["showsVideoTracks"], true);
    EXPECT_EQ(written["highlightsIncompleteMetadata"], true);
    EXPECT_EQ(written["chainsToNextMinute"], true);

    ImportSettings other;
    other.chainsToNextMinute = false;
    EXPECT_NE(other, ImportSettings{});
}

// Socket bodies carry the settings as binary property lists: colours above 2^31 and every key survive.
TEST(ImportSettings, ThroughPropertyList) {
    auto settings = decode<ImportSettings>(encode(ImportSettings{}));
    settings.categorySettings.customBuckets["mine"] = ClipCategory::speech;
    settings.categorySettings.removedBuckets = {"fx-risers"};
    settings.namingStyle = Style::lowercase;
    auto back = decode<ImportSettings>(plist::fromData(plist::toBinary(encode(settings))));
    EXPECT_EQ(back, settings);
    EXPECT_EQ(back.categorySettings.color(ClipCategory::sfx), 0xFF27C1FDu);
}

TEST(ImportSettings, DecodingFailures) {
    struct Case {
        const char* json;
        const char* keyPath;
    };
    for (auto c : {Case{R"({"namingStyle":"Uppercase"})", "namingStyle"},
                   Case{R"({"colorStyle":"palette"})", "colorStyle"},
                   Case{R"({"createsBackup":"yes"})", "createsBackup"},
                   Case{R"({"categorySettings":{"order":["Music"]}})", "categorySettings.order[0]"},
                   Case{R"({"categorySettings":[]})", "categorySettings"}}) {
        expectDecodingFailure<ImportSettings>(Json::parse(c.json), c.keyPath);
    }
}

TEST(ImportSettings, NamingStyles) {
    struct Case {
        Style style;
        const char* name;
        const char* styled;
    };
    for (auto c :
         {Case{Style::titleCasing, "  two  spaces ", "  Two  Spaces "}, Case{Style::titleCasing, "a", "A"},
          Case{Style::titleCasing, "", ""}, Case{Style::titleCasing, "SFX_FOLEY left", "Sfx_foley Left"},
          Case{Style::titleCasing, "dx-2 ADR", "Dx-2 Adr"},
          Case{Style::titleCasing, "\u00dfLOW", "SSlow"}, // upper-casing may lengthen the text
          Case{Style::capitalize, "DIALOG ONE", "Dialog one"},
          Case{Style::capitalize, "\u00e9CHO", "\u00c9cho"},
          // A decomposed accented letter is one character.
          Case{Style::capitalize, "e\u0301CHO", "E\u0301cho"},
          Case{Style::uppercase, "stra\u00dfe", "STRASSE"},
          Case{Style::lowercase, "\u00c9CHO Two", "\u00e9cho two"}, Case{Style::uppercase, "", ""},
          // A stereo side's suffix keeps its case in every style; a lower-case one is no side suffix.
          Case{Style::titleCasing, "UNKNOWN 1_L", "Unknown 1_L"},
          Case{Style::lowercase, "SFX 2_R", "sfx 2_R"}, Case{Style::capitalize, "BOOM MIC_R", "Boom mic_R"},
          Case{Style::uppercase, "amb_l", "AMB_L"}, Case{Style::titleCasing, "_L", "_L"}}) {
        EXPECT_EQ(ImportSettings::apply(c.style, c.name), c.styled) << c.name;
    }
}

} // namespace
} // namespace kadro
