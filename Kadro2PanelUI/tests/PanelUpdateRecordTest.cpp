// Versions, the update endpoint's document and the installed version read from plug-in bundle folders.
#include "Kadro2PanelUI/PanelVersion.h"
#include "Kadro2PanelUI/Updates/PanelUpdate.h"
#include "Kadro2PanelUI/Updates/PanelVersionNumber.h"

#include "KadroShared/Core/Coding/DecodingError.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace kadro;

namespace {

// Checks three layers of version handling, each building on the one before. Texts are parsed into
// numeric parts and ordered by them, then whole update documents are given to
// PanelUpdate::published, which returns an update, returns nothing or throws DecodingError. Last,
// PanelVersion::read is pointed at folders inside and outside a plug-in bundle built on disk. The
// small helpers assemble the JSON and the Info.plist, so a test spells out just the fields it is
// about.
std::optional<std::vector<std::int64_t>> versionParts(const QString& text) {
    auto number = PanelVersionNumber::parse(text);
    if (!number) return std::nullopt;
    return number->parts();
}

using Parts = std::optional<std::vector<std::int64_t>>;

} // namespace

// The first part must be a number that fits, or the whole text is no version; a later part that is
// empty or too large counts as 0. So "1..2" gives 1, 0, 2 while ".5" gives nothing. Parts end at
// the first character that is neither digit nor dot, which drops the ".2" of "2.4.0-beta.2".
// Spaces, tabs and the em space are trimmed at the ends, a newline is not, and a space after the
// "v" is not skipped.
TEST(PanelVersionNumber, Parsing) {
    const std::vector<std::pair<QString, Parts>> cases{
        {" v2.4.0 ", Parts(std::vector<std::int64_t>{2, 4, 0})},
        {"V2", Parts(std::vector<std::int64_t>{2})},
        {"vv3.1", Parts(std::vector<std::int64_t>{3, 1})},
        {"\t2.5\u2003", Parts(std::vector<std::int64_t>{2, 5})},
        {"v 2", std::nullopt},
        {"2.4.0-beta.2", Parts(std::vector<std::int64_t>{2, 4, 0})},
        {"2.4b3", Parts(std::vector<std::int64_t>{2, 4})},
        {"2.4.", Parts(std::vector<std::int64_t>{2, 4, 0})},
        {"1..2", Parts(std::vector<std::int64_t>{1, 0, 2})},
        {".5", std::nullopt},
        {"", std::nullopt},
        {"Unknown", std::nullopt},
        {"\n2.4", std::nullopt},
        {"1.99999999999999999999", Parts(std::vector<std::int64_t>{1, 0})},
        {"99999999999999999999.1", std::nullopt},
        {"1.\u0663", Parts(std::vector<std::int64_t>{1, 0})}, // a numeral that is not ASCII
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(versionParts(text), expected) << text.toStdString();
}

TEST(PanelVersionNumber, Ordering) {
    // Dereferences the parse result unchecked, so the table below may hold nothing but texts that
    // parse.
    const auto v = [](const char* text) { return *PanelVersionNumber::parse(text); };
    struct Case {
        const char *a, *b;
        bool less, greater;
    };
    // Parts compare as numbers from the left and a missing part counts as 0: 1.9 comes before
    // 1.10, and 1.2 equals 1.2.0.
    for (const Case& c : std::vector<Case>{{"1.2", "1.2.0", false, false},
                                           {"1.9", "1.10", true, false},
                                           {"9.9.9", "10.0", true, false},
                                           {"1.99.99", "2", true, false},
                                           {"2.4.0", "2.5.0", true, false}}) {
        // Comparing in both directions tells equality from order: for 1.2 and 1.2.0 both results
        // must be false.
        EXPECT_EQ(v(c.a) < v(c.b), c.less) << c.a << " " << c.b;
        EXPECT_EQ(v(c.b) < v(c.a), c.greater) << c.a << " " << c.b;
    }
}

namespace {

// Entries are pasted in as they are, so a caller with several supplies the commas; an empty string
// gives a valid document with no products.
std::string updateDocument(const std::string& entries) {
    return R"({"products": [)" + entries + "]}";
}
// Fields follow the product after a comma, so they must not be empty, or the JSON would not parse.
std::string kadroEntry(const std::string& fields) {
    return R"({"product": "kadro", )" + fields + "}";
}
// Uses the key the code itself looks up, so the address is found on whichever platform the tests
// run.
const std::string linuxPlatforms = std::string(R"("platforms": {")") + PanelUpdate::platformKey() +
                                   R"(": "https://kadro.app/dl/panel.tar.gz"})";

} // namespace

// The foreign entry has no version and is still passed over without an error. Blanks around the
// version and blanks and newlines around the notes are trimmed.
TEST(PanelUpdateDocument, ChoosesTheFirstEntryOfTheProduct) {
    const auto update = PanelUpdate::published(
        "kadro",
        updateDocument(R"({"product": "other", "platforms": {}}, )" +
                       kadroEntry(R"("version": " 2.5.0\t", "notes": "\n Fixes \n", "mandatory": true, )" +
                                  linuxPlatforms)));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->version, "2.5.0");
    EXPECT_EQ(update->notes, QString("Fixes"));
    EXPECT_TRUE(update->isMandatory);
    EXPECT_EQ(update->downloadURL, QUrl("https://kadro.app/dl/panel.tar.gz"));
}

// These documents decode but offer nothing, so the result is empty rather than an exception. The
// first entry of the product decides: when it lacks a version, the complete second entry is not
// used instead. Product names match by case, so "Kadro" is not "kadro".
TEST(PanelUpdateDocument, EntriesThatGiveNothing) {
    const std::vector<std::pair<const char*, std::string>> cases{
        {"no entry", updateDocument("")},
        {"other product only", updateDocument(R"({"product": "Kadro", )" + linuxPlatforms + "}")},
        {"first lacks version", updateDocument(kadroEntry(linuxPlatforms) + ", " +
                                               kadroEntry(R"("version": "2.5", )" + linuxPlatforms))},
        {"blank version", updateDocument(kadroEntry(R"("version": " \t", )" + linuxPlatforms))},
        {"only macOS addresses",
         updateDocument(
             kadroEntry(R"("version": "2.5", "platforms": {"macos_universal": "https://kadro.app/a.pkg"})"))},
        {"address not a URL",
         updateDocument(kadroEntry(std::string(R"("version": "2.5", "platforms": {")") +
                                   PanelUpdate::platformKey() + R"(": "http://[bad"})"))},
    };
    for (const auto& [name, body] : cases)
        EXPECT_FALSE(PanelUpdate::published("kadro", body)) << name;

    // Optional fields have quiet defaults: notes that are blank after trimming become absent, and
    // a null mandatory flag reads as false.
    const auto plain = PanelUpdate::published(
        "kadro", updateDocument(kadroEntry(R"("version": "2.5", "notes": " \n ", "mandatory": null, )" +
                                           linuxPlatforms)));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->notes);
    EXPECT_FALSE(plain->isMandatory);
    // Unlike in the notes, a newline is not trimmed from a version. The text is published as it
    // stands, although the parser above finds no version in "\n2.4".
    const auto newline = PanelUpdate::published(
        "kadro", updateDocument(kadroEntry(R"("version": "\n2.5", )" + linuxPlatforms)));
    ASSERT_TRUE(newline);
    EXPECT_EQ(newline->version, "\n2.5");
}

// One wrong entry or field spoils the whole document. An entry of another product without
// platforms throws even though a good kadro entry follows it, and so does a number where a version
// or an address must be a string.
TEST(PanelUpdateDocument, DocumentsThatDoNotDecode) {
    for (const std::string& body :
         {std::string("{}"), std::string("[]"), std::string("nope"),
          updateDocument(R"({"product": "other"}, )" + kadroEntry(R"("version": "2.5", )" + linuxPlatforms)),
          updateDocument(kadroEntry(R"("version": "2.5", "mandatory": "yes", )" + linuxPlatforms)),
          updateDocument(kadroEntry(R"("version": 2.5, )" + linuxPlatforms)),
          updateDocument(kadroEntry(R"("version": "2.5", "platforms": {"macos_intel": 7})"))})
        EXPECT_THROW(PanelUpdate::published("kadro", body), DecodingError) << body;
}

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read at once. Writing again replaces the earlier Info.plist.
void writeInfo(const std::filesystem::path& plugin, const Json& info) {
    std::filesystem::create_directories(plugin / "Contents");
    std::ofstream(plugin / "Contents" / "Info.plist") << plist::toXml(info);
}

} // namespace

// The reader starts at a resource folder deep in the bundle and has to climb to the enclosing
// .aaxplugin folder to find Contents/Info.plist.
TEST(PanelVersionReading, FromTheEnclosingPluginBundle) {
    kadro::testing::ScratchFolder folder;
    const auto plugin = folder.path() / "Kadro2Panel.aaxplugin";
    const auto resources = plugin / "Contents" / "Resources" / "Kadro2Panel_Kadro2PanelUI.bundle";
    std::filesystem::create_directories(resources);

    struct Case {
        Json info;
        const char *number, *detail;
    };
    // The build number is added in brackets unless it equals the version. A version that is
    // missing or not a string, such as the number 24, gives "Unknown", and a build number is still
    // shown beside it.
    for (const Case& c : std::vector<Case>{
             {{{"CFBundleShortVersionString", "2.4.0"}, {"CFBundleVersion", "318"}}, "2.4.0", "2.4.0 (318)"},
             {{{"CFBundleShortVersionString", "2.4.0"}, {"CFBundleVersion", "2.4.0"}}, "2.4.0", "2.4.0"},
             {{{"CFBundleVersion", "318"}}, "Unknown", "Unknown (318)"},
             {{{"CFBundleShortVersionString", 24}}, "Unknown", "Unknown"}}) {
        writeInfo(plugin, c.info);
        const auto values = PanelVersion::read(resources);
        EXPECT_EQ(values.number, c.number) << c.info.dump();
        EXPECT_EQ(values.detail, c.detail) << c.info.dump();
    }

    // With no plug-in folder above the path, or with no path at all, the version is "Unknown"
    // rather than an error.
    const auto loose = folder.path() / "Loose" / "Resources";
    std::filesystem::create_directories(loose);
    EXPECT_EQ(PanelVersion::read(loose).number, "Unknown");
    EXPECT_EQ(PanelVersion::read(std::nullopt).detail, "Unknown");
    // The extension is matched by case: this folder has a valid Info.plist, yet its 9.9 is not
    // read.
    const auto capitals = folder.path() / "Other.AAXPLUGIN";
    writeInfo(capitals, {{"CFBundleShortVersionString", "9.9"}});
    EXPECT_EQ(PanelVersion::read(capitals / "Contents").number, "Unknown");
    // A bundle that is found but has lost its Info.plist reads like no bundle.
    std::filesystem::remove(plugin / "Contents" / "Info.plist");
    EXPECT_EQ(PanelVersion::read(resources).detail, "Unknown");
}
