/*
 * Checks the value types that describe the running app and its Pro Tools copy: their log text,
 * their JSON form and their equality. Values are built by position, encoded, decoded and compared
 * with the original, so a field lost on the way shows up as inequality. The version type is also
 * tested nested in the environment, as its optional last field.
 */
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Models/Diagnostics/RuntimeEnvironment.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(Diagnostics, VersionDescriptionAndKeys) {
    const ProToolsVersion running{"2024.10", "2024.10.0.123", ProToolsVersion::Source::running};
    const ProToolsVersion installed{"2023.12", std::nullopt, ProToolsVersion::Source::installed};
    EXPECT_EQ(running.logDescription(), "Pro Tools 2024.10 (2024.10.0.123, running)");
    EXPECT_EQ(installed.logDescription(), "Pro Tools 2023.12 (installed)");

    EXPECT_EQ(encode(installed), Json::parse(R"({"shortVersion":"2023.12","source":"installed"})"));
    EXPECT_EQ(decode<ProToolsVersion>(encode(running)), running);
    // The three texts lack the version, lack the source, and spell the source with a capital:
    // source names match by exact case, and neither key has a default.
    for (const char* bad : {R"({"source":"running"})", R"({"shortVersion":"1"})",
                            R"({"shortVersion":"1","source":"Running"})"})
        EXPECT_THROW(decode<ProToolsVersion>(Json::parse(bad)), DecodingError) << bad;
}

TEST(Diagnostics, EnvironmentLinesAndCoding) {
    RuntimeEnvironment env{"2.0.0", "417", "Debian GNU/Linux 12 (bookworm), Linux 6.1.0", "x86_64", std::nullopt};
    auto lines = env.logLines();
    // The bytes C2 B7 are the UTF-8 middle dot that separates the parts.
    EXPECT_EQ(lines[0], "Kadro 2.0.0 (417) \xC2\xB7 Debian GNU/Linux 12 (bookworm), Linux 6.1.0 \xC2\xB7 x86_64");
    EXPECT_EQ(lines[1], "Pro Tools: no running or installed copy found");
    EXPECT_FALSE(encode(env).contains("proTools"));

    env.proTools = ProToolsVersion{"2024.10", std::nullopt, ProToolsVersion::Source::running};
    EXPECT_EQ(env.logLines()[1], "Pro Tools 2024.10 (running)");
    // The absent build number must survive the binary property list as a missing key, since
    // nullopt and an empty text are different values.
    EXPECT_EQ(decode<RuntimeEnvironment>(plist::fromData(plist::toBinary(encode(env)))), env);
    EXPECT_THROW(decode<RuntimeEnvironment>(Json::parse(R"({"appVersion":"1","appBuild":"2","architecture":"x"})")),
                 DecodingError);
}

TEST(Diagnostics, TextsCompareCanonically) {
    // "é" precomposed and as "e" plus a combining acute accent.
    const ProToolsVersion a{"Caf\xC3\xA9", "b\xC3\xA9", ProToolsVersion::Source::running};
    const ProToolsVersion b{"Cafe\xCC\x81", "be\xCC\x81", ProToolsVersion::Source::running};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, (ProToolsVersion{"caf\xC3\xA9", "b\xC3\xA9", ProToolsVersion::Source::running}));
    // Checked in both operand orders, because a comparison that looks at one side's optional alone
    // could pass in one direction.
    EXPECT_NE(a, (ProToolsVersion{"Caf\xC3\xA9", std::nullopt, ProToolsVersion::Source::running}));
    EXPECT_NE((ProToolsVersion{"Caf\xC3\xA9", std::nullopt, ProToolsVersion::Source::running}), a);
    EXPECT_NE(a, (ProToolsVersion{"Caf\xC3\xA9", "b\xC3\xA9", ProToolsVersion::Source::installed}));
    EXPECT_NE((RuntimeEnvironment{"1", "2", "3", "x", a}), (RuntimeEnvironment{"1", "2", "3", "x", std::nullopt}));
    EXPECT_EQ((RuntimeEnvironment{"1", "2", "Caf\xC3\xA9", "x", a}), (RuntimeEnvironment{"1", "2", "Cafe\xCC\x81", "x", b}));
}

} // namespace
} // namespace kadro
