/*
 * Checks where configuration values come from and where the program looks for its folders. Values
 * are resolved from the environment first and from a bundled property list second, with an empty
 * text treated as no value in both. A required value is also handed to log redaction, and a
 * missing one ends the process. The tests work on scratch folders and scoped environment
 * variables, because the code under test reads process-wide state.
 */
#include "KadroShared/Core/Config/AppConfig.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Core/Config/AppSupportLocation.h"
#include "KadroShared/Core/Config/BundledTools.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Services/Diagnostics/LogFileSink.h"
#include "KadroShared/Core/Utils/LogRedaction.h"
#include "KadroShared/Core/Utils/ProductIdentifier.h"

#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::ScratchFolder;

// The first case shows why empty is not a value: an empty environment entry falls through to the
// bundled one instead of hiding it. With nothing but an empty bundled entry the result is nullopt,
// not an empty string.
TEST(AppConfig, EnvironmentFirstAndEmptyCountsAsAbsent) {
    struct Case {
        AppConfig::Values environment;
        AppConfig::Values bundled;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{{"POSTHOG_HOST", ""}}, {{"POSTHOG_HOST", "https://plist.example"}}, "https://plist.example"},
        {{{"POSTHOG_HOST", "https://env.example"}}, {{"POSTHOG_HOST", "https://plist.example"}}, "https://env.example"},
        {{}, {{"POSTHOG_HOST", ""}}, std::nullopt},
        {{{"OTHER", "x"}}, {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AppConfig::resolve("POSTHOG_HOST", c.environment, c.bundled), c.expected);
}

// Numbers, booleans, dictionaries and arrays are dropped and not converted to text, so of the five
// entries one survives. An unreadable source gives an empty map instead of an error.
TEST(AppConfig, SecretsFileKeepsOnlyTextEntries) {
    ScratchFolder scratch;
    const Json secrets = {{"SUPABASE_URL", "https://db.example"},
                          {"POSTHOG_API_KEY", 42},
                          {"FLAG", true},
                          {"NESTED", {{"a", "b"}}},
                          {"LIST", Json::array({"x"})}};
    const auto write = [&](const std::string& name, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to the reader.
        std::ofstream(scratch / name, std::ios::binary) << bytes;
        return scratch / name;
    };
    const auto binary = plist::toBinary(secrets);
    const AppConfig::Values expected{{"SUPABASE_URL", "https://db.example"}};
    EXPECT_EQ(AppConfig::readSecrets(write("xml.plist", plist::toXml(secrets))), expected);
    // The same content in the binary format must give the same map, so the reader can't depend on
    // XML.
    EXPECT_EQ(AppConfig::readSecrets(write("bin.plist", std::string(binary.begin(), binary.end()))), expected);
    // Well-formed, but its root is an array and so has no keys to read.
    EXPECT_TRUE(AppConfig::readSecrets(write("array.plist", plist::toXml(Json::array({"a"})))).empty());
    EXPECT_TRUE(AppConfig::readSecrets(write("broken.plist", "<plist><dict><key>A</key>")).empty());
    EXPECT_TRUE(AppConfig::readSecrets(scratch / "missing.plist").empty());
    EXPECT_TRUE(AppConfig::readSecrets(scratch.path()).empty()); // a folder
}

TEST(AppConfig, RequireYieldsTheValueAndMasksIt) {
    ScopedEnvironment env("SUPABASE_ANON_KEY", "anon-key-from-the-environment");
    EXPECT_EQ(AppConfig::require("SUPABASE_ANON_KEY"), "anon-key-from-the-environment");
    // Follows from the require() call above: asking for the value is what makes redaction know it.
    EXPECT_EQ(LogRedaction::redact("key anon-key-from-the-environment used"), "key <redacted> used");
}

TEST(AppConfigDeathTest, RequireOfAMissingKeyStopsTheProcessWithTheMessage) {
    // The threadsafe style runs the test program anew for the child process instead of continuing
    // from a fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedEnvironment env("SUPABASE_URL", nullptr);
    // A bundled file could supply the key; require() would then return and the exit checks below
    // would fail for a misleading reason.
    ASSERT_TRUE(AppConfig::bundledSecrets().empty()) << "a Secrets.plist lies beside the test program";
    // The expected message is a regular expression matched against stderr, hence the escaped dots.
    EXPECT_EXIT(AppConfig::require("SUPABASE_URL"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Missing required secret 'SUPABASE_URL'\\. Set it in the environment or in Kadro2/Secrets\\.plist\\.");
    // Set but empty must stop the process just as unset does.
    ScopedEnvironment empty("SUPABASE_URL", "");
    EXPECT_EXIT(AppConfig::require("SUPABASE_URL"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Missing required secret 'SUPABASE_URL'");
}

TEST(AppConfig, LocationsAndToolFolders) {
    ScratchFolder scratch;
    {
        // Redirects the application support folder for this block, so the paths can be compared
        // exactly and the user's own folder stays out of the test.
        ScopedPlatformFolders folders({.applicationSupport = scratch / "support"});
        const fs::path dir = AppSupportLocation::directory();
        EXPECT_EQ(dir, scratch / "support" / std::string(kProductIdentifier));
        EXPECT_EQ(AppSupportLocation::directory(), dir);
        EXPECT_FALSE(fs::exists(dir)); // users create what they write
        EXPECT_EQ(LogFileSink::defaultDirectory(), dir / "Logs");
    }
    // Tool folders are siblings of the program's folder: /opt/kadro/bin leads to
    // /opt/kadro/libexec/kadro and /opt/kadro/share/kadro. The path need not exist.
    EXPECT_EQ(BundledTools::beside("/opt/kadro/bin"),
              (BundledTools{"/opt/kadro/libexec/kadro", "/opt/kadro/share/kadro", "/opt/kadro/bin", {}}));
    const auto locations = AppConfig::secretsLocations();
    ASSERT_EQ(locations.size(), 2u);
    // Order matters here: the file beside the program comes before the one in the resources
    // folder.
    EXPECT_EQ(locations[0], programDirectory() / "Secrets.plist");
    EXPECT_EQ(locations[1], BundledTools::beside(programDirectory()).resourcesDirectory / "Secrets.plist");
}

} // namespace
} // namespace kadro
