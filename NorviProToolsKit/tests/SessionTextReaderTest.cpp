/*
 * Runs the static text functions of SessionTextReader on short inputs and compares the results
 * with values worked out by hand. Functions that take a Trim are run under both values on the same
 * input, so a difference between the two shows. The tests share no state and need no order.
 */
#include "NorviProToolsKit/SessionText/SessionTextReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

using namespace norvi::protools;
using Reader = SessionTextReader;
using Trim = Reader::Trim;

// The two trims part at every byte that is white space but neither a space nor a tab.
TEST(SessionTextReader, TheTwoTrimsAndTheCellsTheyMake) {
    struct Case {
        std::string_view text, spacesAndTabs, whiteSpace;
    };
    // A trim stops at the first byte it does not know: in the row with \v before x, spacesAndTabs
    // halts at \v and so keeps the two spaces behind it.
    for (const auto& c :
         {Case{"  a b\t ", "a b", "a b"}, Case{"          \tpadded          ", "padded", "padded"},
          Case{"\r\va\f\n", "\r\va\f\n", "a"},
          Case{"\xC2\xA0name\xEF\xBB\xBF", "\xC2\xA0name\xEF\xBB\xBF", "name"}, Case{"\t \t", "", ""},
          Case{"   \t         \t  x y  \t           \t ", "x y", "x y"},
          Case{"         \v  x         ", "\v  x", "x"}, Case{"        ", "", ""}, Case{"", "", ""}}) {
        EXPECT_EQ(Reader::trimmed(c.text, Trim::spacesAndTabs), c.spacesAndTabs) << c.text;
        EXPECT_EQ(Reader::trimmed(c.text, Trim::whiteSpace), c.whiteSpace) << c.text;
    }
    // The literal is cut after \xA0 because a hex escape takes in the hex digits that follow, and
    // D is one. Three tabs make four cells, the last two empty.
    EXPECT_EQ(Reader::cells(" 1 \t\xC2\xA0"
                            "Dx\t\t",
                            Trim::spacesAndTabs),
              (std::vector<std::string_view>{"1",
                                             "\xC2\xA0"
                                             "Dx",
                                             "", ""}));
    EXPECT_EQ(Reader::cells(" 1 \t\xC2\xA0"
                            "Dx\t\t",
                            Trim::whiteSpace),
              (std::vector<std::string_view>{"1", "Dx", "", ""}));
    EXPECT_EQ(Reader::split("a\n\n\nb\n\n\n", "\n\n\n"), (std::vector<std::string_view>{"a", "b", ""}));
    // Separators near and far: within a word, across words and past the first few words.
    const std::string far(70, 'x');
    EXPECT_EQ(Reader::split("\t1234567\t12345678\t" + far + "\t" + far, "\t"),
              (std::vector<std::string_view>{"", "1234567", "12345678", far, far}));
    // Two newlines are too short to match. The expected vector views a temporary string that dies
    // with this expression, so it cannot simply move to a named variable.
    EXPECT_EQ(Reader::split(far + "\n\n" + far + "\n\n\n", "\n\n\n"),
              (std::vector<std::string_view>{far + "\n\n" + far, ""}));
}

TEST(SessionTextReader, LinesBreakAtEveryLineBreakCharacter) {
    // \r\n counts as two breaks, hence the empty line after a. \xC2\xA9 shares its first byte with
    // the break \xC2\x85 and must stay inside its line.
    EXPECT_EQ(Reader::lines("a\r\nb\fc\vd\xC2\x85"
                            "e\xE2\x80\xA8"
                            "f\xE2\x80\xA9g\xC2\xA9h"),
              (std::vector<std::string_view>{"a", "", "b", "c", "d", "e", "f", "g\xC2\xA9h"}));
    EXPECT_EQ(Reader::lines(""), (std::vector<std::string_view>{""}));
    EXPECT_EQ(Reader::crlfJoined("a\r\nb\r\rc\r"), "a\nb\r\rc\r");
}

TEST(SessionTextReader, TitleKeysWhateverTheirSpacingAndCase) {
    EXPECT_EQ(Reader::key(" o n l i n e  Files in \tSession "), "ONLINEFILESINSESSION");
    for (const auto* title : {"T R A C K  L I S T I N G", "track listing", "  Plug-Ins Listing"})
        EXPECT_TRUE(Reader::isSectionKey(Reader::LineKey(title).view())) << title;
    for (const auto* other :
         {"TRACK LISTING and more", "TRACK NAME:\tDx", "Tracklist", "\xC3\xA9TRACK LISTING"})
        EXPECT_FALSE(Reader::isSectionKey(Reader::LineKey(other).view())) << other;
    EXPECT_EQ(Reader::LineKey("channel \tevent").view(), "CHANNELEVENT");
}

// Tabs near and across the sixteen-byte steps, and only as many as asked for.
TEST(SessionTextReader, TheFirstTabsOfALine) {
    // The tabs fall at 15, 16, 47, 49 and 51: the last byte of one step, the first of the next,
    // and a five-byte tail from 48 on.
    const std::string line = std::string(15, 'a') + "\t" + "\t" + std::string(30, 'b') + "\t" + "c\td\te";
    std::array<std::size_t, 8> tabs{};
    ASSERT_EQ(Reader::tabsInto(line, tabs), 5u);
    EXPECT_EQ((std::vector<std::size_t>(tabs.begin(), tabs.begin() + 5)), (std::vector<std::size_t>{15, 16, 47, 49, 51}));
    std::array<std::size_t, 2> two{};
    // The result counts the positions written, not the tabs in the line.
    EXPECT_EQ(Reader::tabsInto(line, two), 2u);
    EXPECT_EQ(two[1], 16u);
    EXPECT_EQ(Reader::tabsInto("no tabs", tabs), 0u);
}

// Padded digits read without the trim; everything else reads as the trim and the integer reader say.
TEST(SessionTextReader, PaddedIntegersReadAsTrimmedOnes) {
    struct Case {
        std::string_view cell;
        std::optional<std::int64_t> spacesAndTabs, whiteSpace;
    };
    // Empty braces mean no value. One above INT64_MAX gives none instead of wrapping, and \v12\r
    // is a number only once the trim takes \v and \r away.
    for (const auto& c : {Case{"     172732560", 172732560, 172732560}, Case{"1       ", 1, 1}, Case{"0", 0, 0},
                          Case{"  123456789012345678 ", 123456789012345678, 123456789012345678},
                          Case{"9223372036854775807", INT64_MAX, INT64_MAX}, Case{"9223372036854775808", {}, {}},
                          Case{" -5 ", -5, -5}, Case{"+7", 7, 7}, Case{"\v12\r", {}, 12}, Case{"\xC2\xA0" "3", {}, 3},
                          Case{"1 2", {}, {}}, Case{"", {}, {}}, Case{"   ", {}, {}}, Case{"12a", {}, {}}}) {
        EXPECT_EQ(Reader::paddedInteger(c.cell, Trim::spacesAndTabs), c.spacesAndTabs) << c.cell;
        EXPECT_EQ(Reader::paddedInteger(c.cell, Trim::whiteSpace), c.whiteSpace) << c.cell;
    }
}

TEST(SessionTextReader, LeadingASCIIAndLongSeparators) {
    const std::string ascii(40, 'a');
    // The count ends at the first non-ASCII byte even if ASCII follows. \v is ASCII, so 40 + 1 +
    // 40 gives 81.
    for (const auto& [text, length] : {std::pair{ascii, ascii.size()}, std::pair{ascii + "\xC3\xA9", ascii.size()},
                                       std::pair{"ab\xC3\xA9" + ascii, std::size_t(2)},
                                       std::pair{ascii + "\v" + ascii, 2 * ascii.size() + 1},
                                       std::pair{std::string(), std::size_t(0)}})
        EXPECT_EQ(Reader::asciiLength(text), length) << text;
    // A long separator is searched for as a whole, from where it is asked.
    const std::string title = "M A R K E R S  L I S T I N G";
    // The first 22 bytes match the title's beginning but not its end, a false start the search
    // must get past. The title has 28 bytes, so its full copies begin at 23 and 52.
    const std::string text = "M A R K E R S  L I S T\n" + title + " " + title;
    EXPECT_EQ(Reader::find(text, title), 23u);
    EXPECT_EQ(Reader::find(text, title, 24), 23u + title.size() + 1);
    EXPECT_EQ(Reader::find(text, title, text.size() + 1), std::string_view::npos);
}
