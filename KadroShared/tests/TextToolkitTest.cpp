/*
 * Checks the helpers for text and numbers: regular expressions, cuts between whole characters,
 * trimming, numeric characters, UTF-16 ordering, saturating addition and fixed-point formatting.
 * The tests do not depend on each other, and most run a table of inputs against expected results.
 * Lengths and match positions count UTF-8 bytes, so many inputs mix ASCII with longer characters
 * or ill-formed bytes. Two tests also need surroundings of their own: a log capture to see a
 * cut-off search, and a locale with a decimal comma.
 */
#include "KadroShared/Core/Utils/DartNumber.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Core/Utils/WholeCharacters.h"
#include "KadroShared/Testing/CommaDecimalLocale.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kadro {
namespace {

using RE = RegularExpression;

// Only ASCII letters, digits and the underscore count as word characters here. The "é" in "Gunée"
// therefore ends the word and "gun" is found, while the "_" in "gun_1" and the "9" in "gun9"
// continue it.
TEST(RegularExpression, WordBoundaryIsAsciiOnly) {
    const RE gun(R"(\bgun\b)", RE::caseInsensitive);
    struct Case {
        const char* text;
        bool found;
    };
    for (auto [text, found] : {Case{"Gunée", true}, Case{"big GUN", true}, Case{"éGUN", true}, Case{"gunshot", false},
                               Case{"shotgun", false}, Case{"gun_1", false}, Case{"gun9", false}})
        EXPECT_EQ(gun.contains(text), found) << text;
    // An escaped backslash before "b" is a literal backslash and "b", not a boundary.
    EXPECT_TRUE(RE(R"(a\\b)").contains("a\\b"));
    EXPECT_FALSE(RE(R"(a\\b)").contains("a b"));
}

TEST(RegularExpression, UnicodeSpaceLazyGroupsAndCase) {
    const RE spaced(R"(a\sb)");
    for (const char* text : {"a b", "a\tb", "a\u00A0b", "a\u3000b"}) EXPECT_TRUE(spaced.contains(text)) << text;
    EXPECT_FALSE(spaced.contains("ab"));

    // A greedy group would give one match here, holding "a><bc".
    const RE lazy("<(.+?)>");
    auto all = lazy.allMatches("<a><bc>");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].group(1), "a");
    EXPECT_EQ(all[1].group(1), "bc");

    auto m = RE("(a)|(b)").firstMatch("xb");
    ASSERT_TRUE(m);
    // A group that took no part in the match has no range, which differs from a group that matched
    // empty text. Index 0 is the whole match.
    EXPECT_FALSE(m->ranges[1]);
    EXPECT_EQ(m->group(2), "b");
    EXPECT_EQ(m->ranges[0]->begin, 1u);

    // Ignoring case reaches beyond ASCII, unlike the word boundary: "Ú" matches "ú".
    EXPECT_TRUE(RE("música", RE::caseInsensitive).contains("MÚSICA_01"));
    EXPECT_FALSE(RE("música").contains("MÚSICA_01"));
}

TEST(RegularExpression, EndOfTextAgainstLineBreaks) {
    // The dot does not cross a line break, so a value has to run up to \r\n or to the very end of
    // the text.
    const RE entry(R"(zTRK\d*=(.*?)(?:\r\n|\z))", RE::caseInsensitive);
    auto groups = [&](std::string_view text) {
        std::vector<std::string> out;
        for (const auto& m : entry.allMatches(text)) out.emplace_back(m.group(1));
        return out;
    };
    EXPECT_EQ(groups("zTRK1=BOOM\r\nztrk2=MX"), (std::vector<std::string>{"BOOM", "MX"}));
    // A lone \n is neither of the two endings, so the first entry is lost and only the second is
    // found.
    EXPECT_EQ(groups("zTRK1=BOOM\nzTRK2=MX"), (std::vector<std::string>{"MX"}));
    // \z does not match before a final line break, as $ would.
    EXPECT_EQ(groups("zTRK1=BOOM\n"), (std::vector<std::string>{}));
    EXPECT_EQ(groups("zTRK=\r\n"), (std::vector<std::string>{""}));
}

TEST(RegularExpression, WholeMatchReplaceAndSplit) {
    const RE counter(R"((.*?)[-_.](\d{1,3}))");
    auto m = counter.wholeMatch("Take_12");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->group(1), "Take");
    EXPECT_EQ(m->group(2), "12");
    // These miss because of a fourth digit, a space that is no separator, and a trailing space
    // left over.
    for (const char* miss : {"Take-1234", "Take 3", "Take_12 "}) EXPECT_FALSE(counter.wholeMatch(miss)) << miss;

    EXPECT_EQ(RE("[_-]+").replacingAll("a__b-c", "$1 "), "a$1 b$1 c"); // replacement taken literally
    EXPECT_EQ(RE("x").replacingAll("abc", ""), "abc");
    // A run of separators cuts once, while one at either end leaves an empty piece there. Empty
    // text gives one empty piece, not an empty list.
    EXPECT_EQ(RE(R"([_\-\s.]+)").split("_a__b c."), (std::vector<std::string>{"", "a", "b", "c", ""}));
    EXPECT_EQ(RE("_").split(""), (std::vector<std::string>{""}));
    EXPECT_THROW(RE("(unclosed"), UnicodeError);
}

TEST(RegularExpression, MegabyteTextsEndWithoutACrash) {
    // Opened before both searches: the single line expected at the end also shows that the plain
    // text was searched without reaching the limit.
    testing::LogCapture log;
    std::string plain(1 << 20, 'a');
    EXPECT_FALSE(RE(R"(\bgun\b)").contains(plain));

    // Every start position runs to the end: quadratic work that the step limit cuts short.
    std::string counters;
    while (counters.size() < (1u << 20)) counters += "_1";
    // The closing "x" makes $ fail from every start, so no run of "_1" can end in a match. The
    // abandoned search leaves the text unchanged.
    counters += "x";
    const RE trailing(R"((\s*\(\+\s*stitched\)|[.\-_]\d{1,3})+$)");
    EXPECT_EQ(trailing.replacingAll(counters, ""), counters);
    auto lines = log.messages("Regular expression ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("counted as no match"), std::string::npos) << lines[0];
}

// The result is the longest length within the limit that ends between characters. "ae" with a
// combining accent takes 1 + 1 + 2 bytes: a limit of 3 falls inside the accent, and a cut at 2
// would part it from its "e", so 1 remains.
TEST(WholeCharacters, PrefixNeverSplitsACharacter) {
    const struct {
        std::string text;
        std::size_t limit;
        std::size_t expected;
    } cases[] = {
        {"abc", 3, 3},
        {"abc", 2, 2},
        {"ae\u0301", 3, 1}, // "e" and its combining accent stay together
        {"ae\u0301", 4, 4},
        {"\U0001F1EB\U0001F1F7x", 7, 0}, // a flag is one character of eight bytes
        {"\U0001F1EB\U0001F1F7x", 8, 8},
        {"a\xff\xc3\xa9", 3, 2}, // ill-formed text: cut between scalars
        {"a\xc3\xa9\xff", 2, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeCharacters::prefixLength(c.text, c.limit), c.expected) << c.text << " " << c.limit;
}

TEST(UnicodeText, TrimsWhiteSpaceAndLineBreaks) {
    EXPECT_EQ(UnicodeText::trimmed("\u3000\t a b\r\n\u2029\u0085"), "a b");
    EXPECT_EQ(UnicodeText::trimmed(" \u00A0 "), "");
    EXPECT_EQ(UnicodeText::trimmedTrailing("  Dialog L \u2003"), "  Dialog L");
    EXPECT_EQ(UnicodeText::trimmed(" \xff "), "\xff"); // ill-formed bytes are kept, not white space
    EXPECT_EQ(UnicodeText::trimmed("x\u200By"), "x\u200By");
}

TEST(UnicodeText, NumericCharacters) {
    // Numeric is wider than the decimal digits: a fraction, a Roman numeral and an Arabic-Indic
    // digit count too. The cast to int is needed because C++20 deletes stream output of char32_t.
    for (char32_t c : {U'7', U'\u00BD', U'\u216B', U'\u0663'}) EXPECT_TRUE(UnicodeText::isNumeric(c)) << int(c);
    for (char32_t c : {U'a', U' ', U'-'}) EXPECT_FALSE(UnicodeText::isNumeric(c)) << int(c);
    struct Case {
        const char* text;
        bool numeric;
    };
    // Only the last character decides, so "1a" fails, and empty text has none.
    for (auto [text, numeric] : {Case{"Scene 12", true}, Case{"Take ½", true}, Case{"Scene", false}, Case{"", false},
                                 Case{"1a", false}, Case{"Reel \u0663", true}})
        EXPECT_EQ(UnicodeText::lastCharacterIsNumeric(text), numeric) << text;
}

TEST(UnicodeText, Utf16OrderDiffersFromByteOrderAboveTheBasicPlane) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    for (auto [a, b, less] : {
             Case{"B", "a", true},                   // code unit 66 before 97
             Case{"Dial", "Dial 2", true},           // a prefix comes first
             Case{"Dial 2", "Dial", false},          //
             Case{"Dial", "Dial", false},            //
             Case{"\U0001F600", "\uFF21", true},     // surrogate 0xD83D before 0xFF21 (bytes say the opposite)
             Case{"\uFF21", "\U0001F600", false},    //
             Case{"\U0001F600", "\U0001F601", true}, // two pairs order by code point
             Case{"\u00E9", "\uD7FF", true},          //
             Case{"x\xff", "x\uFFFE", true},          // an ill-formed byte reads as U+FFFD
         }) {
        EXPECT_EQ(UnicodeText::utf16Less(a, b), less) << a << " < " << b;
        // Whenever a comes before b, the reverse must be false, or the function could not serve as
        // a sorting order.
        EXPECT_FALSE(less && UnicodeText::utf16Less(b, a)) << b << " < " << a;
    }
}

// A plain signed sum past the limit would be undefined behaviour. The last check shows that a sum
// within range is not clamped, even when it starts at the minimum.
TEST(SaturatingMath, StopsAtTheLimits) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(saturatingAdd(max - 1, 2400), max);
    EXPECT_EQ(saturatingAdd(min, -1), min);
    EXPECT_EQ(saturatingAdd(min, 2400), min + 2400);
}

// Rounding looks at the value the double really holds, and exact halves go away from zero. 0.95 is
// stored slightly below itself and gives "0.9", 0.05 slightly above and gives "0.1". 0.25 is exact
// and gives "0.3", where glibc's printf gives 0.2. A negative value that rounds to zero keeps its
// sign.
TEST(DartNumber, RoundsTheExactExpansionWhateverTheLocale) {
    testing::CommaDecimalLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale could be made (localedef missing)";
    // Shows that the comma locale really reaches the C formatting functions; otherwise the cases
    // below would prove nothing about it.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");

    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (auto [value, digits, text] : {
             Case{0.95, 1, "0.9"},   Case{0.05, 1, "0.1"},     Case{9.96, 1, "10.0"},  Case{-0.04, 1, "-0.0"},
             Case{2.675, 2, "2.67"}, Case{3.0, 0, "3"},         Case{0.25, 1, "0.3"},   Case{-2.0, 1, "-2.0"},
             Case{-0.0, 1, "-0.0"},  Case{99.96, 1, "100.0"},  Case{0.5, 0, "1"},      Case{1.28671875, 1, "1.3"},
             Case{inf, 1, "inf"},    Case{-inf, 1, "-inf"},     Case{std::nan(""), 1, "nan"},
         })
        EXPECT_EQ(DartNumber::fixed(value, digits), text) << value;
    const std::string big = DartNumber::fixed(1e300, 1);
    // 301 digits before the point, then ".0".
    EXPECT_EQ(big.size(), 303u);
    EXPECT_EQ(big.substr(0, 5), "10000");
    EXPECT_EQ(big.substr(big.size() - 2), ".0");
    // The largest double has 309 digits, and the minus sign makes 310. With no decimals there is
    // no point either.
    EXPECT_EQ(DartNumber::fixed(-std::numeric_limits<double>::max(), 0).size(), 310u);
}

} // namespace
} // namespace kadro
