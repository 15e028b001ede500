#include "NorviProToolsKit/SessionText/SessionTextReader.h"

#include <gtest/gtest.h>

using namespace norvi::protools;
using Reader = SessionTextReader;
using Trim = Reader::Trim;

// The two trims part at every byte that is white space but neither a space nor a tab.
TEST(SessionTextReader, TheTwoTrimsAndTheCellsTheyMake) {
    struct Case {
        std::string_view text, spacesAndTabs, whiteSpace;
    };
    for (const auto& c :
         {Case{"  a b\t ", "a b", "a b"}, Case{"          \tpadded          ", "padded", "padded"},
          Case{"\r\va\f\n", "\r\va\f\n", "a"},
          Case{"\xC2\xA0name\xEF\xBB\xBF", "\xC2\xA0name\xEF\xBB\xBF", "name"}, Case{"\t \t", "", ""},
          Case{"   \t         \t  x y  \t           \t ", "x y", "x y"},
          Case{"         \v  x         ", "\v  x", "x"}, Case{"        ", "", ""}, Case{"", "", ""}}) {
        EXPECT_EQ(Reader::trimmed(c.text, Trim::spacesAndTabs), c.spacesAndTabs) << c.text;
        EXPECT_EQ(Reader::trimmed(c.text, Trim::whiteSpace), c.whiteSpace) << c.text;
    }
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
    EXPECT_EQ(Reader::split(far + "\n\n" + far + "\n\n\n", "\n\n\n"),
              (std::vector<std::string_view>{far + "\n\n" + far, ""}));
}

TEST(SessionTextReader, LinesBreakAtEveryLineBreakCharacter) {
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
