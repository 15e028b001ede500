/*
 * Covers two different comparisons of session identities: isSameSession, a loose rule for
 * recognising a session again, and operator==, which with std::hash follows the stored fields.
 * Both treat canonically equivalent Unicode texts as equal, but only the first ignores trailing
 * slashes.
 */
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kadro {
namespace {

using Id = ProToolsSessionIdentity;

TEST(SessionIdentity, SameSessionRule) {
    struct Case {
        Id a, b;
        bool same;
    };
    // When both sides have a path, the paths decide and names are ignored; when either path is
    // empty, the names decide. Letter case counts in both.
    for (const auto& c : {
             Case{{"Reel 1", "/Sessions/Reel 1.ptx"}, {"Renamed", "/Sessions/Reel 1.ptx//"}, true},
             Case{{"Reel 1", "/Sessions/Reel 1.ptx"}, {"Reel 1", "/sessions/reel 1.ptx"}, false},
             Case{{"Reel 1", "/A/Reel 1.ptx"}, {"Reel 1", "/B/Reel 1.ptx"}, false},
             Case{{"Reel 1", ""}, {"Reel 1", "/Anywhere.ptx"}, true},
             Case{{"Reel 1", ""}, {"reel 1", ""}, false},
             // Canonically equivalent texts: "é" precomposed and as "e" + combining acute.
             Case{{"Caf\u00e9", ""}, {"Cafe\u0301", ""}, true},
             Case{{"x", "/S/Caf\u00e9.ptx"}, {"y", "/S/Cafe\u0301.ptx"}, true},
         }) {
        EXPECT_EQ(c.a.isSameSession(c.b), c.same) << c.a.name << " " << c.a.path << " / " << c.b.path;
        EXPECT_EQ(c.b.isSameSession(c.a), c.same);
    }
}

// With the flag set, the empty path means unknown, so falling back to names would be a guess. An
// identity does not even match itself.
TEST(SessionIdentity, UnreadablePathNeverMatches) {
    Id unreadable{"Reel 1", "", true};
    EXPECT_FALSE(unreadable.isSameSession(Id{"Reel 1", ""}));
    EXPECT_FALSE((Id{"Reel 1", "/S/Reel 1.ptx"}.isSameSession(unreadable)));
    EXPECT_FALSE(unreadable.isSameSession(unreadable));
    EXPECT_NE(unreadable, (Id{"Reel 1", ""}));
}

TEST(SessionIdentity, Normalized) {
    // Only trailing slashes go, and a lone root keeps one; inner "//" and "/./" stay.
    EXPECT_EQ(Id::normalized("///"), "/");
    EXPECT_EQ(Id::normalized("/a/b.ptx///"), "/a/b.ptx");
    EXPECT_EQ(Id::normalized(""), "");
    EXPECT_EQ(Id::normalized("/a//./b/"), "/a//./b");
}

TEST(SessionIdentity, EqualityAndHashFollowCanonicalText) {
    Id a{"Caf\u00e9", "/p"}, b{"Cafe\u0301", "/p"};
    EXPECT_EQ(a, b);
    // Equal keys must hash alike, or the set below could hold both spellings.
    EXPECT_EQ(std::hash<Id>{}(a), std::hash<Id>{}(b));
    EXPECT_NE(a, (Id{"Caf\u00e9", "/p/"})); // equality is not the same-session rule
    EXPECT_NE(a, (Id{"Caf\u00e9", "/p", true}));
    EXPECT_NE(std::hash<Id>{}(a), std::hash<Id>{}(Id{"Caf\u00e9", "/p", true}));
    std::unordered_set<Id> set{a, b};
    EXPECT_EQ(set.size(), 1u);
}

TEST(SessionIdentity, KeyedForm) {
    auto id = decode<Id>(Json::parse(R"({"name":"Reel 1","path":"/S/Reel 1.ptx","extra":true})"));
    EXPECT_EQ(id, (Id{"Reel 1", "/S/Reel 1.ptx"}));
    EXPECT_EQ(encode(id), Json::parse(R"({"name":"Reel 1","path":"/S/Reel 1.ptx"})"));
    // An empty path is allowed but a missing one is not; the second text fails for its missing
    // name.
    for (const char* bad : {R"({"name":"Reel 1"})", R"({"path":""})", R"({"name":"a","path":3})"})
        EXPECT_THROW(decode<Id>(Json::parse(bad)), DecodingError) << bad;
    Id unreadable{"Reel 1", "", true};
    EXPECT_EQ(decode<Id>(encode(unreadable)), unreadable);
}

} // namespace
} // namespace kadro
