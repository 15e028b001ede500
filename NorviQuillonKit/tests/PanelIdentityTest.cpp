#include "NorviQuillonKit/QuillonIdentity/FourCharID.h"
#include "NorviQuillonKit/QuillonIdentity/IdentifierRules.h"
#include "NorviQuillonKit/QuillonIdentity/PanelIdentityDomainValidator.h"
#include "NorviQuillonKit/QuillonIdentity/PanelNames.h"
#include "NorviQuillonKit/tests/PanelTestNames.h"
#include "NorviQuillonKit/tests/ThrownError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillon;
using kadro::Json;

namespace {

using quillon::testing::names;

PanelIdentity sampleIdentity() {
    return PanelIdentity(names({"Kadro Panel", "Kadro", "Kdro"}), {FourCharID("Nrvi"), "Norvi"},
                         {FourCharID("Kdp1"), FourCharID("Kdn1")}, "com.norvi.kadro");
}

template <class F> QuillonIdentityError validationError(F&& f) {
    return quillon::testing::thrownError<QuillonIdentityError>(std::forward<F>(f),
                                                               QuillonIdentityError::emptyField("?"));
}

} // namespace

TEST(IdentifierRules, ReverseDNSAndPathComponent) {
    for (const char* ok : {"alpha.beta", "a.b", "A-1.b2", "x.y.z-z", "1.2", "COM.EXAMPLE"})
        EXPECT_TRUE(isReverseDNSIdentifier(ok)) << ok;
    for (const char* bad : {"alpha", "alpha..beta", ".alpha.beta", "alpha.beta.", "alpha.-beta",
                            "alpha.beta-", "alpha.be_ta", "alpha.beta ", "alpha.b\xC3\xA9ta", ""})
        EXPECT_FALSE(isReverseDNSIdentifier(bad)) << bad;

    for (const char* ok : {"...", ".hidden", "with space", "a.b.sock"})
        EXPECT_TRUE(isSinglePathComponent(ok)) << ok;
    for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("a/b"),
                            std::string("a\\b"), std::string("a\0b", 3)})
        EXPECT_FALSE(isSinglePathComponent(bad)) << bad;
}

TEST(FourCharID, CheckPackingAndCoding) {
    for (const char* ok : {"abcd", "a bc", " abc", "abc ", "~~~~"})
        EXPECT_TRUE(FourCharID::make(ok)) << ok;
    for (const char* bad : {"abc", "abcde", "ab\xC3\xA9", "ab\tc",
                            "ab\x7F"
                            "c"})
        EXPECT_FALSE(FourCharID::make(bad)) << bad;
    EXPECT_EQ(FourCharID("abcd").packed(), 0x61626364u);
    EXPECT_NE(FourCharID("abcd"), FourCharID("ABCD"));

    EXPECT_EQ(kadro::encode(FourCharID("Nrvi")), Json("Nrvi"));
    EXPECT_EQ(kadro::decode<FourCharID>(Json("Nrvi")), FourCharID("Nrvi"));
    try {
        kadro::decode<FourCharID>(Json("abc"), "manufacturer.id");
        FAIL();
    } catch (const kadro::DecodingError& e) {
        EXPECT_EQ(e.keyPath(), "manufacturer.id");
        EXPECT_EQ(e.problem(),
                  "'abc' is not a four-char code: exactly 4 printable ASCII characters are required");
    }
    EXPECT_THROW(kadro::decode<FourCharID>(Json(1234)), kadro::DecodingError);
}

TEST(PanelNames, LengthRules) {
    auto two = PanelNames::make("Kadro", "Kdro");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->ordered(), (std::vector<std::string>{"Kadro", "Kdro"}));
    EXPECT_EQ(two->full(), "Kadro");
    EXPECT_EQ(two->shortName(), "Kdro");
    EXPECT_FALSE(two->medium());

    auto three = PanelNames::make("Kadro Panel", "Kdro", "Kadro");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->medium(), "Kadro");
    EXPECT_TRUE(PanelNames::make("Kadro (Insert)", "KdI", "Kadro In")); // medium of exactly 8 bytes

    struct Refused {
        std::string full, shortName;
        std::optional<std::string> medium;
    };
    const Refused refused[] = {
        {"Kadro Panel", "Kdro", std::nullopt},            // 11-byte full name needs a medium
        {std::string(32, 'a'), "Kdro", "Kadro"},          // full of 32 bytes
        {"Kadro", "Kdros", std::nullopt},                 // short of 5 bytes
        {"Kadro Panel", "Kdro", "Kadro Pan"},             // medium of 9 bytes
        {"Kadro", "Kdro", "Kad"},                         // medium with a full of at most 8 bytes
        {"Kdro", "Kdro", std::nullopt},                   // equal neighbours
        {std::string("Ka\0ro", 5), "Kdro", std::nullopt}, // NUL
    };
    for (const auto& r : refused)
        EXPECT_FALSE(PanelNames::make(r.full, r.shortName, r.medium)) << r.full;

    EXPECT_FALSE(PanelNames::make(std::vector<std::string>{"Kadro", "Kdro", "Kadro"}));
    EXPECT_FALSE(PanelNames::make(std::vector<std::string>{}));
    EXPECT_TRUE(PanelNames::make(std::vector<std::string>{std::string(31, 'x')}));
}

TEST(PanelNames, Coding) {
    auto three = names({"Kadro Panel", "Kadro", "Kdro"});
    EXPECT_EQ(
        kadro::encode(three).dump(),
        R"({"full":"Kadro Panel","medium":"Kadro","ordered":["Kadro Panel","Kadro","Kdro"],"short":"Kdro"})");
    EXPECT_FALSE(kadro::encode(names({"Kadro", "Kdro"})).contains("medium"));
    EXPECT_EQ(kadro::decode<PanelNames>(Json::parse(R"({"full":"Kadro","short":"Kdro"})")),
              names({"Kadro", "Kdro"}));
    EXPECT_EQ(kadro::decode<PanelNames>(kadro::encode(three)), three);
    try {
        kadro::decode<PanelNames>(Json::parse(R"({"ordered":[],"full":"x","short":"y"})"), "names");
        FAIL();
    } catch (const kadro::DecodingError& e) {
        EXPECT_EQ(e.keyPath(), "names");
        EXPECT_EQ(e.problem(),
                  "[] is not a valid name list: it must hold at least one name, no empty or NUL-bearing "
                  "name, and no two identical adjacent names.");
    }
    try {
        kadro::decode<PanelNames>(Json::parse(R"({"ordered":["Ab","Ab"]})"));
        FAIL();
    } catch (const kadro::DecodingError& e) {
        EXPECT_EQ(e.problem().substr(0, 25), R"(["Ab", "Ab"] is not a val)");
    }
}

TEST(PanelIdentity, DefaultsDerivedIdsAndCoding) {
    auto identity = sampleIdentity();
    EXPECT_EQ(identity.logSubsystem, "com.norvi.kadro");
    EXPECT_EQ(identity.preferencesDomain, "com.norvi.kadro");
    EXPECT_EQ(identity.packageNames, identity.names);
    EXPECT_EQ(identity.panelEffectID(), "com.norvi.kadro.panel");
    EXPECT_EQ(identity.insertEffectID(), "com.norvi.kadro.insert");

    Json j = kadro::encode(identity);
    EXPECT_FALSE(j.contains("insert"));
    EXPECT_EQ(j["manufacturer"], Json::parse(R"({"id":"Nrvi","name":"Norvi"})"));
    EXPECT_EQ(kadro::decode<PanelIdentity>(j), identity);

    identity.insert = PanelIdentity::InsertTwin::development({FourCharID("Kdi1"), FourCharID("Kdj1")},
                                                             names({"Kadro (Insert)", "Kadro In", "KdI"}));
    EXPECT_EQ(kadro::decode<PanelIdentity>(kadro::encode(identity)), identity);

    // Decoding does not apply the constructor's defaults.
    j.erase("logSubsystem");
    EXPECT_THROW(kadro::decode<PanelIdentity>(j), kadro::DecodingError);
}

TEST(PanelIdentityDomainValidator, IdentityRulesInOrder) {
    using E = QuillonIdentityError;
    EXPECT_NO_THROW(sampleIdentity().validatedForBuild());

    auto withBundle = [](std::string id) {
        auto i = sampleIdentity();
        i.bundleID = id;
        i.logSubsystem = "bad";
        return i;
    };
    // The bundle identifier is checked before the (also broken) log subsystem.
    EXPECT_EQ(validationError([&] { withBundle("kadro").validatedForBuild(); }),
              E::invalidReverseDNSIdentifier("bundleID", "kadro"));
    EXPECT_EQ(validationError([&] { withBundle("").validatedForBuild(); }), E::emptyField("bundleID"));

    auto i = sampleIdentity();
    i.preferencesDomain = "x";
    EXPECT_EQ(validationError([&] { i.validatedForBuild(); }),
              E::invalidReverseDNSIdentifier("preferencesDomain", "x"));
    i = sampleIdentity();
    i.manufacturer.name = std::string("No\0rvi", 6);
    EXPECT_EQ(validationError([&] { i.validatedForBuild(); }),
              E::invalidText("manufacturer.name", i.manufacturer.name));
    EXPECT_EQ(E::invalidReverseDNSIdentifier("bundleID", "x").description(),
              "invalidReverseDNSIdentifier(field: \"bundleID\", value: \"x\")");
}

TEST(PanelIdentityDomainValidator, AppearanceRules) {
    using E = QuillonIdentityError;
    const auto ok = PanelSize(342, 765).minimum(342, 600).tabIcon("tab.png");
    EXPECT_EQ(ok.defaultSize, PanelSize(342, 765));
    EXPECT_NO_THROW(ok.validatedForBuild());
    EXPECT_NO_THROW(PanelSize(342, 765).minimum(342, 765).tabIcon("tab.png").validatedForBuild());

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        PanelAppearance appearance;
        E expected;
    };
    const Case cases[] = {
        {PanelSize(342, 765).minimum(343, 600).tabIcon("t.png"),
         E::minimumSizeExceedsDefaultSize({343, 600}, {342, 765})},
        {PanelSize(0, 765).minimum(1, 1).tabIcon("t.png"), E::invalidSize("defaultSize", {0, 765})},
        {PanelSize(342, -1).minimum(1, 1).tabIcon("t.png"), E::invalidSize("defaultSize", {342, -1})},
        {PanelSize(342, 765).minimum(inf, 1).tabIcon("t.png"), E::invalidSize("minimumSize", {inf, 1})},
        {PanelSize(342, 765).minimum(1, 1).tabIcon("icons/tab.png"),
         E::invalidFileName("tabIcon", "icons/tab.png")},
        {PanelSize(0, 0).minimum(1, 1).tabIcon(""), E::emptyField("tabIcon")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(validationError([&] { c.appearance.validatedForBuild(); }), c.expected);
    // NaN never compares equal, so check the case alone.
    EXPECT_EQ(
        validationError([&] { PanelSize(nan, 1).minimum(1, 1).tabIcon("t").validatedForBuild(); }).kind(),
        E::Case::invalidSize);
    EXPECT_EQ(E::minimumSizeExceedsDefaultSize({343, 600}, {342, 765}).description(),
              "minimumSizeExceedsDefaultSize(minimum: PanelSize(width: 343, height: 600), defaultSize: "
              "PanelSize(width: 342, height: 765))");
}
