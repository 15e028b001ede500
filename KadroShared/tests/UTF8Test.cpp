/*
 * Pins down how UTF-8 is validated, repaired, cut and written. The validity table and the repair
 * cases share several ill-formed inputs, so a sequence that isValid rejects is also seen being
 * replaced. The cutting test separates lengths given in bytes from counts given in scalars.
 */
#include "KadroShared/Core/Utils/UTF8.h"
#include "KadroShared/Core/Utils/UTF8Scalars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kadro {
namespace {

struct ValidityCase {
    const char* label;
    std::string bytes;
    bool valid;
};

// The cases sit on both sides of each limit: D7FF and E000 around the surrogates, 10FFFF and
// 110000 at the top, and overlong forms of each length.
TEST(UTF8, ValidatorTable) {
    const std::vector<ValidityCase> cases = {
        {"empty", "", true},
        {"ASCII with NUL", std::string("a\0b", 3), true},
        {"two-byte", "\xC3\xA9", true},
        {"three-byte", "\xE2\x82\xAC", true},
        {"valid four-byte (U+1F3B5)", "\xF0\x9F\x8E\xB5", true},
        {"highest scalar U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"last before surrogates U+D7FF", "\xED\x9F\xBF", true},
        {"first after surrogates U+E000", "\xEE\x80\x80", true},
        {"overlong two-byte slash", "\xC0\xAF", false},
        {"overlong two-byte C1", "\xC1\xBF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"overlong four-byte", "\xF0\x80\x80\xAF", false},
        {"high surrogate U+D800", "\xED\xA0\x80", false},
        {"low surrogate U+DFFF", "\xED\xBF\xBF", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 lead", "\xF5\x80\x80\x80", false},
        {"truncated two-byte at end", "ab\xC3", false},
        {"truncated four-byte at end", "\xF0\x9F\x8E", false},
        {"truncated three-byte before ASCII", "\xE2\x82z", false},
        {"lone continuation", "a\x80", false},
        {"FF byte", "\xFF", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UTF8::isValid(c.bytes), c.valid) << c.label;
        // The same bytes go through the overload for raw bytes, so the two overloads cannot drift
        // apart.
        std::vector<std::uint8_t> raw(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(UTF8::isValid(raw), c.valid) << c.label << " (bytes)";
    }
}

// The number of replacements matters, not just their presence. ED A0 80 gives three, because A0
// may not follow ED and so each byte stands alone, while F0 9F 8E is a good start cut short and
// gives one.
TEST(UTF8, RepairReplacesEachMaximalIllFormedSubsequence) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string in;
        std::string out;
    };
    for (const auto& [in, out] : {
             Case{"caf\xC3\xA9", "caf\xC3\xA9"},
             Case{"a\xFF"
                  "b",
                  "a" + replacement + "b"},
             // A cut-off three-byte sequence is one subpart; the overlong C0 AF is two.
             Case{"\xE2\x82z", replacement + "z"},
             Case{"\xC0\xAF", replacement + replacement},
             Case{"\xED\xA0\x80", replacement + replacement + replacement},
             Case{"x\xF0\x9F\x8E", "x" + replacement},
         })
        EXPECT_EQ(UTF8::repaired(in), out);
}

TEST(UTF8Scalars, CutsFallBetweenScalars) {
    const std::string text = "a\u00E9\u20AC\U0001F3B5"; // 1 + 2 + 3 + 4 bytes
    // prefixLength takes a byte limit and rounds down to a whole scalar. The scalars end at bytes
    // 1, 3, 6 and 10, so a limit of 2 gives 1 and a limit of 9 gives 6.
    EXPECT_EQ(UTF8Scalars::prefixLength(text, 2), 1u);
    EXPECT_EQ(UTF8Scalars::prefixLength(text, 3), 3u);
    EXPECT_EQ(UTF8Scalars::prefixLength(text, 9), 6u);
    EXPECT_EQ(UTF8Scalars::prefixLength(text, 99), text.size());
    EXPECT_EQ(UTF8Scalars::first(text, 2), "a\u00E9");
    // first counts scalars, not bytes: 9 is more than the four present, so the whole text comes
    // back, unlike prefixLength with the same number.
    EXPECT_EQ(UTF8Scalars::first(text, 9), text);
    EXPECT_EQ(UTF8Scalars::droppingLast(text, 1), "a\u00E9\u20AC");
    EXPECT_EQ(UTF8Scalars::droppingLast(text, 3), "a");
    EXPECT_EQ(UTF8Scalars::droppingLast(text, 9), "");
    EXPECT_EQ(UTF8Scalars::count(text), 4u);
}

TEST(UTF8, AppendEncodesScalarsAndReplacesNonScalars) {
    std::string out;
    for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F3B5'})
        UTF8::append(out, c);
    EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5");
    std::string bad;
    // A surrogate and a value just past 10FFFF have no UTF-8 form; each adds one U+FFFD.
    UTF8::append(bad, 0xD800);
    UTF8::append(bad, 0x110000);
    EXPECT_EQ(bad, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
} // namespace kadro
