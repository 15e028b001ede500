/*
 * Feeds typed text to the three entry helpers and compares the results with tables of cases. They
 * treat bad input differently: TimecodeEntry clamps a number or falls back to zero,
 * HandleSizeEntry answers nullopt, and TimecodeCounterEntry keeps the digits it can use. Carrying
 * is a separate step of the counter entry, which returns text it can't handle unchanged.
 */
#include "KadroShared/Core/Utils/HandleSizeEntry.h"
#include "KadroShared/Core/Utils/TimecodeCounterEntry.h"
#include "KadroShared/Core/Utils/TimecodeEntry.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(TimecodeEntry, ClampsEachFieldToItsRange) {
    struct Case {
        const char* text;
        int position;
        std::int64_t expected;
    };
    // The position picks the upper limit: 23, 59, 59 and 29 for positions 0 to 3. Spaces, tabs and
    // the wide space U+3000 are trimmed, but a line break is not, so "7\n" is no number and gives
    // 0. A number too large for 64 bits also gives 0, not the upper limit.
    for (const Case& c : std::initializer_list<Case>{{" 7 ", 0, 7},        {"\t7\u3000", 0, 7}, {"24", 0, 23},
                                                     {"-3", 0, 0},         {"60", 1, 59},       {"60", 2, 59},
                                                     {"45", 3, 29},        {"abc", 0, 0},       {"+", 0, 0},
                                                     {"", 0, 0},           {"+12", 1, 12},      {"1.5", 1, 0},
                                                     {"7\n", 0, 0},        {"99999999999999999999", 0, 0}})
        EXPECT_EQ(TimecodeEntry::clamped(c.text, c.position), c.expected) << c.text << " at " << c.position;
}

TEST(TimecodeEntry, SplitsOnlyFourColonFields) {
    using Parts = std::array<std::int64_t, 4>;
    struct Case {
        const char* text;
        Parts expected;
    };
    // Each field is clamped by its position, so 30:75:-1:40 becomes 23, 59, 0, 29. An empty field
    // still counts and reads as 0, while any other number of colon fields, or a semicolon before
    // the frames, zeroes the whole result.
    for (const Case& c : std::initializer_list<Case>{{"01:02:03:04", {1, 2, 3, 4}},
                                                     {"30:75:-1:40", {23, 59, 0, 29}},
                                                     {"01:00:00;00", {0, 0, 0, 0}},
                                                     {"01:00:00", {0, 0, 0, 0}},
                                                     {"01:00:00:00:00", {0, 0, 0, 0}},
                                                     {"01::02:03", {1, 0, 2, 3}},
                                                     {"", {0, 0, 0, 0}}})
        EXPECT_EQ(TimecodeEntry::parts(c.text), c.expected) << c.text;
}

TEST(TimecodeEntry, JoinsFieldsTwoDigitsEach) {
    EXPECT_EQ(TimecodeEntry::string({1, 0, 0, 0}), "01:00:00:00");
    EXPECT_EQ(TimecodeEntry::string({}), "");
    // Joining pads to two digits but neither clamps nor demands four fields: 100 keeps its three
    // digits and -1 its sign.
    EXPECT_EQ(TimecodeEntry::string({5, 100, -1}), "05:100:-1");
}

TEST(HandleSizeEntry, AcceptsWholeMillisecondsUpToTenMillion) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    };
    // Out-of-range numbers are refused rather than clamped: 10000001 gives nullopt, not 10000000.
    // The last case is one more than a signed 64-bit integer holds and must fail the same way
    // instead of wrapping to a negative number.
    for (const Case& c : std::initializer_list<Case>{{" 500 ", 500},
                                                     {"0", 0},
                                                     {"10000000", 10'000'000},
                                                     {"+42", 42},
                                                     {"10000001", std::nullopt},
                                                     {"-1", std::nullopt},
                                                     {"1.5", std::nullopt},
                                                     {"500ms", std::nullopt},
                                                     {"", std::nullopt},
                                                     {"  ", std::nullopt},
                                                     {"+-5", std::nullopt},
                                                     {"9223372036854775808", std::nullopt}})
        EXPECT_EQ(HandleSizeEntry::value(c.text), c.expected) << c.text;
}

TEST(TimecodeCounterEntry, KeepsTheLastEightDigits) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Digits fill from the right and the oldest drop out: 123456789 loses its 1 and becomes
    // 23:45:67:89. Fields may exceed their clock range here, since formatting does no carrying.
    // Only ASCII digits count, so the Arabic-Indic ones leave the counter at zero.
    for (const Case& c : std::initializer_list<Case>{{"", "00:00:00:00"},
                                                     {"1", "00:00:00:01"},
                                                     {"123456789", "23:45:67:89"},
                                                     {"01:00:00:00", "01:00:00:00"},
                                                     {"1:2:3:4", "00:00:12:34"},
                                                     {"99999999", "99:99:99:99"},
                                                     {"a1 b;2", "00:00:00:12"},
                                                     {"١٢", "00:00:00:00"}})
        EXPECT_EQ(TimecodeCounterEntry::formatted(c.text), c.expected) << c.text;
}

TEST(TimecodeCounterEntry, CarriesSecondsAndMinutes) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Carrying runs from seconds to minutes to hours and leaves the frames alone. For 99:99:99:99,
    // 99 seconds leave 39 and carry 1, the resulting 100 minutes leave 40 and carry 1, and the
    // hours grow to 100.
    for (const Case& c : std::initializer_list<Case>{
             {"00:00:75:10", "00:01:15:10"},
             {"00:59:60:00", "01:00:00:00"},
             {"99:99:99:99", "100:40:39:99"},
             {"00:75:00:00", "01:15:00:00"},
             {"1:00:00:00", "01:00:00:00"},
             {"01::00:00", "01:00:00:00"},
             {"01:00:00;00", "01:00:00;00"},
             {"01:00:00", "01:00:00"},
             {"x", "x"},
             // Hours past 64 bits: the text comes back as it is.
             {"9223372036854775807:60:00:00", "9223372036854775807:60:00:00"},
             {"9223372036854775806:60:00:00", "9223372036854775807:00:00:00"}})
        EXPECT_EQ(TimecodeCounterEntry::carryingOverflow(c.text), c.expected) << c.text;
}

} // namespace
} // namespace kadro
