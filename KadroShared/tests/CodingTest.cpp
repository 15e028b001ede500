/*
 * Exercises the keyed coder on a made-up record that mixes a required text, optionals, fields with
 * defaults and a map keyed by UUID. The two free functions for its fields define the JSON shape,
 * and the generic encode and decode calls in the tests go through them. The later tests look at
 * UUID and date values by themselves, where several written forms must lead to one value.
 */
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectDecodingFailure;

enum class Shade { light, dark };

// The initial values double as decoding defaults: shade and enabled keep them when their key is
// absent or null.
struct Swatch {
    std::string name;
    std::optional<std::uint32_t> colorARGB;
    Shade shade = Shade::light;
    bool enabled = true;
    std::map<Uuid, std::string> routes;
    std::optional<Date> createdAt;
    bool operator==(const Swatch&) const = default;
};

// The plain call writes its key each time, while optional() writes nothing for an empty value. The
// key texts must match those in decodeFields.
void encodeFields(KeyedEncoder& e, const Swatch& s) {
    e("name", s.name);
    e.optional("colorARGB", s.colorARGB);
    e("shade", s.shade);
    e("enabled", s.enabled);
    e("routes", s.routes);
    e.optional("createdAt", s.createdAt);
}
// The three calls differ in how they treat a missing key: required() throws, optional() returns an
// empty value and field() leaves the member as it is.
void decodeFields(const KeyedDecoder& d, Swatch& s) {
    s.name = d.required<std::string>("name");
    s.colorARGB = d.optional<std::uint32_t>("colorARGB");
    d.field("shade", s.shade);
    d.field("enabled", s.enabled);
    d.field("routes", s.routes);
    s.createdAt = d.optional<Date>("createdAt");
}

} // namespace

// A specialisation has to be declared in a namespace that encloses its template, so the unnamed
// namespace is closed before this and opened again after it.
template <> struct EnumTexts<Shade> {
    static constexpr auto table = textTable<Shade>({{Shade::light, "light"}, {Shade::dark, "dark"}});
};

namespace {

TEST(Coding, RequiredOptionalAndDefaults) {
    // The unknown key "extra" is ignored, so an object with additional keys can still be read.
    auto s = decode<Swatch>(Json::parse(R"({"name":"Dialog","enabled":null,"extra":1})"));
    EXPECT_EQ(s.name, "Dialog");
    EXPECT_FALSE(s.colorARGB);
    EXPECT_EQ(s.shade, Shade::light);
    EXPECT_TRUE(s.enabled); // null takes the default
    Json back = encode(s);
    EXPECT_FALSE(back.contains("colorARGB"));
    EXPECT_FALSE(back.contains("createdAt"));
    EXPECT_EQ(back["shade"], "light");
}

TEST(Coding, FailuresNameTheKey) {
    struct Case {
        const char* json;
        const char* keyPath;
    };
    // A null name counts as missing. For the 32-bit colour, -1 and 4294967296 (2^32, one past the
    // maximum) must fail and not wrap round. In a map, a bad key and a bad value are both reported
    // under the map's name followed by the key.
    for (auto c : {Case{R"({})", "name"}, Case{R"({"name":null})", "name"},
                   Case{R"({"name":"a","shade":"Dark"})", "shade"},
                   Case{R"({"name":"a","colorARGB":-1})", "colorARGB"},
                   Case{R"({"name":"a","colorARGB":4294967296})", "colorARGB"},
                   Case{R"({"name":"a","routes":{"not-a-uuid":"x"}})", "routes.not-a-uuid"},
                   Case{R"({"name":"a","routes":{"6BA7B810-9DAD-11D1-80B4-00C04FD430C8":3}})",
                        "routes.6BA7B810-9DAD-11D1-80B4-00C04FD430C8"}}) {
        expectDecodingFailure<Swatch>(Json::parse(c.json), c.keyPath);
    }
    // One bad element fails the whole array; the valid first one is not returned by itself.
    EXPECT_THROW(decode<std::vector<Swatch>>(Json::parse(R"([{"name":"a"},{}])")), DecodingError);
}

TEST(Coding, UuidTextsUpperCaseReadEitherCase) {
    auto u = Uuid::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->text(), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(Uuid::parse(u->text()), u);
    // In turn: empty, one digit short, a letter in place of the first hyphen, and a last character
    // that is no hex digit.
    for (auto bad : {"", "6ba7b810-9dad-11d1-80b4-00c04fd430c", "6ba7b810x9dad-11d1-80b4-00c04fd430c8",
                     "6ba7b810-9dad-11d1-80b4-00c04fd430cg"})
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    EXPECT_NE(Uuid::random(), Uuid::random());
    std::map<Uuid, std::string> routes{{*u, "DX 1"}};
    auto j = encode(routes);
    EXPECT_TRUE(j.contains("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"));
    // A lower-case key gives the same map entry, because keys are compared as UUID values and not
    // as text.
    EXPECT_EQ(decode<decltype(routes)>(Json::parse(R"({"6ba7b810-9dad-11d1-80b4-00c04fd430c8":"DX 1"})")), routes);
}

TEST(Coding, DatesFromTagsTextAndNumbers) {
    // One moment is read from three forms. 14:05:09 at +01:00 is 13:05:09 UTC. A bare number
    // counts seconds from the start of 2001, not from 1970, so for this date it is 1741352709.042
    // - 978307200 = 763045509.042.
    Date d = Date::fromUnixSeconds(1741352709.042);
    EXPECT_EQ(d.iso8601(), "2025-03-07T13:05:09.042Z");
    EXPECT_EQ(decode<Date>(encode(d)), d);
    EXPECT_EQ(decode<Date>(Json("2025-03-07T14:05:09.042+01:00")), d);
    EXPECT_EQ(decode<Date>(Json(d.referenceSeconds())), d);
    EXPECT_THROW(decode<Date>(Json("2025-03-07 noon")), DecodingError);
    EXPECT_EQ(Date::fromIso8601("2001-01-01T00:00:00Z")->microsSinceReference, 0);
}

} // namespace
} // namespace kadro
