#include "NorviQuillonKit/QuillonIdentity/PanelBuildManifest.h"
#include "NorviQuillonKit/QuillonIdentity/QuillonIdentityError.h"
#include "NorviQuillonKit/tests/PanelTestNames.h"
#include "NorviQuillonKit/tests/ThrownError.h"

#include <gtest/gtest.h>

using namespace quillon;
using kadro::Json;

namespace {

using quillon::testing::names;

PanelIdentity identityWithBundle(std::string bundleID) {
    return PanelIdentity(names({"Kadro", "Kdro"}), {FourCharID("Nrvi"), "Norvi"},
                         {FourCharID("Kdp1"), FourCharID("Kdn1")}, std::move(bundleID));
}

template <class F> QuillonIdentityError metadataError(F&& f) {
    return quillon::testing::thrownError<QuillonIdentityError>(std::forward<F>(f),
                                                               QuillonIdentityError::empty("?"));
}

PanelDaemonPackaging packaging(std::string product = "kadrod", std::string display = "Kadro Helper",
                               std::string bundle = "com.norvi.kadro.helper", std::string exe = "kadrod",
                               std::string container = "com.norvi.kadro",
                               std::string fallback = "kadro2-panel.sock") {
    return PanelDaemonPackaging(product, display, bundle, exe, container, fallback);
}

struct KadroPanel {
    static constexpr std::string_view panelType = "Kadro2PanelUI.Kadro2Panel";
    static PanelIdentity identity() { return identityWithBundle("com.norvi.kadro"); }
    static PanelAppearance appearance() { return PanelSize(342, 765).minimum(342, 600).tabIcon("tab.png"); }
    static PanelHelper helper() { return PanelHelper::derived("kadrod"); }
};

struct BarePanel {
    static constexpr std::string_view panelType = "Tests.BarePanel";
    static PanelIdentity identity() { return identityWithBundle("com.norvi.bare"); }
    static PanelAppearance appearance() { return PanelSize(100, 100).minimum(50, 50).tabIcon("i.png"); }
};

struct BrokenPanel {
    static constexpr std::string_view panelType = "Tests.BrokenPanel";
    static PanelIdentity identity() { return identityWithBundle("nodots"); }
    static PanelAppearance appearance() { return PanelSize(100, 100).minimum(50, 50).tabIcon("i.png"); }
};

} // namespace

TEST(PanelDaemonPackaging, ExplicitRulesInOrder) {
    using E = QuillonIdentityError;
    EXPECT_NO_THROW(packaging());
    EXPECT_NO_THROW(packaging("p", "d", "1.UPPER"));
    struct Case {
        std::function<void()> make;
        E expected;
    };
    const Case cases[] = {
        {[] { packaging("", "Kadro Helper", "bad"); }, E::empty("productName")}, // emptiness first
        {[] { packaging("p", "d", "c.d", "e", "f", ""); }, E::empty("fallbackSocketFileName")},
        {[] { packaging("p", "a/b"); }, E::invalidFileName("displayName", "a/b")},
        {[] { packaging("p", "d", "c.d", "e", "f", ".."); },
         E::invalidFileName("fallbackSocketFileName", "..")},
        {[] { packaging("p", "d", "c.d", "e\\x"); }, E::invalidFileName("executableName", "e\\x")},
        {[] { packaging("p", "d", "single"); }, E::invalidBundleIdentifier("single")},
        {[] { packaging("p", "d", "a..b"); }, E::invalidBundleIdentifier("a..b")},
        {[] { packaging("p", "d", "a.-b"); }, E::invalidBundleIdentifier("a.-b")},
        {[] { packaging("p", "d", "a.b\xC3\xA9"); }, E::invalidBundleIdentifier("a.b\xC3\xA9")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(metadataError(c.make), c.expected) << c.expected.description();
    EXPECT_NO_THROW(packaging("p", " ", "c.d", "e", "f", "a.b.sock")); // white space is content
}

TEST(PanelDaemonPackaging, DerivedNamesAndLimits) {
    auto p = PanelDaemonPackaging::derived(identityWithBundle("com.norvi.kadro"), "kadrod");
    EXPECT_EQ(p.displayName(), "Kadro Helper");
    EXPECT_EQ(p.executableName(), "kadrod");
    EXPECT_EQ(p.bundleIdentifier(), "com.norvi.kadro.helper");
    EXPECT_EQ(p.applicationSupportContainerName(), "com.norvi.kadro");
    EXPECT_EQ(p.fallbackSocketFileName(), "com.norvi.kadro.sock");
    EXPECT_EQ(PanelDaemonPackaging::derived(identityWithBundle("a.b"), "x", "Shown").displayName(), "Shown");

    const std::string id32 = "com.norvi." + std::string(22, 'k');
    EXPECT_NO_THROW(PanelDaemonPackaging::derived(identityWithBundle(id32), "x"));
    const std::string id33 = id32 + "k";
    EXPECT_EQ(metadataError([&] { PanelDaemonPackaging::derived(identityWithBundle(id33), "x"); }),
              QuillonIdentityError::derivedValueTooLong("applicationSupportContainerName", id33, 32));
    EXPECT_EQ(metadataError([&] { PanelDaemonPackaging::derived(identityWithBundle("bad"), "x"); }),
              QuillonIdentityError::invalidBundleIdentifier("bad"));
    EXPECT_EQ(metadataError([&] { PanelDaemonPackaging::derived(identityWithBundle("a.b"), "a/b"); }),
              QuillonIdentityError::invalidFileName("productName", "a/b"));
}

TEST(PanelDaemonPackaging, DecodingAppliesTheRules) {
    Json j = kadro::encode(packaging());
    EXPECT_EQ(kadro::decode<PanelDaemonPackaging>(j), packaging());

    j["displayName"] = "a/b";
    try {
        kadro::decode<PanelDaemonPackaging>(j, "daemon");
        FAIL();
    } catch (const kadro::DecodingError& e) {
        EXPECT_EQ(e.keyPath(), "daemon.displayName");
        EXPECT_EQ(e.problem(), "Field 'displayName' must be a single path component, got 'a/b'.");
        try {
            std::rethrow_if_nested(e);
            FAIL() << "no nested error";
        } catch (const QuillonIdentityError& inner) {
            EXPECT_EQ(inner, QuillonIdentityError::invalidFileName("displayName", "a/b"));
        }
    }
    j = kadro::encode(packaging());
    j["bundleIdentifier"] = "x";
    try {
        kadro::decode<PanelDaemonPackaging>(j);
        FAIL();
    } catch (const kadro::DecodingError& e) {
        EXPECT_EQ(e.keyPath(), "bundleIdentifier");
        EXPECT_EQ(e.problem(), "Bundle identifier 'x' is not a reverse-DNS identifier.");
    }
    j.erase("bundleIdentifier");
    EXPECT_THROW(kadro::decode<PanelDaemonPackaging>(j), kadro::DecodingError);
}

TEST(PanelBuildManifest, BuiltFromADeclaration) {
    auto m = PanelBuildManifest::of<KadroPanel>();
    EXPECT_EQ(m.schemaVersion, 1u);
    EXPECT_EQ(m.panel.panelType, "Kadro2PanelUI.Kadro2Panel");
    ASSERT_TRUE(m.daemon);
    EXPECT_EQ(m.daemon->displayName(), "Kadro Helper");
    EXPECT_FALSE(m.panel.unresolvableTypeReason());

    const std::string json = m.exportedJSON();
    EXPECT_EQ(json.substr(0, 11), R"({"daemon":{)");
    EXPECT_NE(json.find(R"("panel":{"appearance":{"defaultSize":{"height":765.0,"width":342.0},)"),
              std::string::npos);
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_EQ(json.substr(json.size() - 18), R"("schemaVersion":1})");
    EXPECT_EQ(kadro::decode<PanelBuildManifest>(Json::parse(json)), m);

    auto bare = PanelBuildManifest::of<BarePanel>();
    EXPECT_FALSE(bare.daemon);
    EXPECT_EQ(bare.exportedJSON().find("daemon"), std::string::npos);
    EXPECT_EQ(kadro::decode<PanelBuildManifest>(Json::parse(bare.exportedJSON())), bare);

    EXPECT_THROW(PanelBuildManifest::of<BrokenPanel>(), QuillonIdentityError);
}

TEST(PanelBuildManifest, DecodingHoldsVersionOneToTheBuildRules) {
    Json j = kadro::encode(PanelBuildManifest::of<BarePanel>());
    j["panel"]["identity"]["bundleID"] = "nodots";
    j["schemaVersion"] = 2;
    EXPECT_EQ(kadro::decode<PanelBuildManifest>(j).panel.identity.bundleID, "nodots");
    j["schemaVersion"] = 1;
    try {
        kadro::decode<PanelBuildManifest>(j, "manifest");
        FAIL();
    } catch (const kadro::DecodingError& e) {
        EXPECT_EQ(e.keyPath(), "manifest");
        EXPECT_EQ(e.problem(), "the decoded manifest does not satisfy the build rules: "
                               "invalidReverseDNSIdentifier(field: \"bundleID\", value: \"nodots\")");
    }
}

TEST(PanelManifest, UnresolvableTypeReason) {
    PanelManifest m = PanelManifest::of<BarePanel>();
    m.panelType = "Kadro2PanelUI.(unknown context at $1234).Hidden";
    auto reason = m.unresolvableTypeReason();
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->substr(0, 64), "the panel type (Kadro2PanelUI.(unknown context at $1234).Hidden)");
}
