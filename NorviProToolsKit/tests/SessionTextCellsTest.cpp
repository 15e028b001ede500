// The reader's searches and counts over sixteen-byte steps, checked against plain ones wherever their
// targets fall, and its cell integers read in place against the same cells read alone.
#include "NorviProToolsKit/SessionText/SessionTextReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace norvi::protools;
using Reader = SessionTextReader;
using Trim = Reader::Trim;

TEST(SessionTextCells, CellIntegersReadInTheLineAsAlone) {
    const std::string_view cells[] = {"     172732560", "1       ", "0", "  123456789012345678 ", "1234567890123456",
                                      " -5 ", "+7", "\v12\r", "1 2", "", "   ", "12a", "\xC2\xA0" "3", "00000000000000012"};
    for (const auto cell : cells)
        for (const std::size_t before : {0, 3, 15, 20})
            for (const std::size_t after : {0, 1, 9, 30}) {
                const auto line = std::string(before, 'x') + std::string(cell) + std::string(after, 'y');
                for (const auto trim : {Trim::spacesAndTabs, Trim::whiteSpace})
                    EXPECT_EQ(Reader::paddedInteger(line, before, before + cell.size(), trim),
                              Reader::paddedInteger(cell, trim))
                        << '"' << cell << "\" after " << before << " bytes, before " << after;
            }
}

TEST(SessionTextCells, SearchesAndCountsWhereverTheirTargetsFall) {
    for (std::size_t size = 0; size < 70; ++size)
        for (std::size_t at = 0; at + 3 <= size; at += 5) {
            std::string text(size, 'a');
            text.replace(at, 3, "\n\n\n");
            EXPECT_EQ(Reader::find(text, "\n\n\n"), at) << size << " " << at;
            EXPECT_EQ(Reader::find(text, "\n\n\n", at + 1), text.find("\n\n\n", at + 1)) << size << " " << at;
            EXPECT_EQ(Reader::find(text, "a\n"), text.find("a\n")) << size << " " << at;
            EXPECT_EQ(Reader::count(text, '\n'), 3u);
            EXPECT_EQ(Reader::count(text, 'a'), size - 3);
        }
    const std::string many(5000, '\n'); // more than the 255 steps one count of each lane holds
    EXPECT_EQ(Reader::count(many, '\n'), many.size());
    EXPECT_EQ(Reader::find("CHANNEL", "CHANNEL"), 0u);
    EXPECT_EQ(Reader::find("CHANNE", "CHANNEL"), std::string_view::npos);
}

// The first of two texts, wherever each falls among the sixteen-byte steps and the last bytes.
TEST(SessionTextCells, TheFirstOfTwoTextsWhereverTheyFall) {
    const std::string_view first = "M A R K", second = "O N L I N E  ";
    for (std::size_t size = 0; size < 80; ++size)
        for (std::size_t a = 0; a <= size; a += 3)
            for (std::size_t b = 0; b <= size; b += 7) {
                std::string text(size, 'M'); // first bytes of `first` everywhere, never the whole of it
                if (a + first.size() <= size) text.replace(a, first.size(), first);
                if (b + second.size() <= size && (b >= a + first.size() || b + second.size() <= a))
                    text.replace(b, second.size(), second);
                const auto x = text.find(first), y = text.find(second);
                const auto found = Reader::findEither(text, first, second);
                EXPECT_EQ(found.at, std::min(x, y)) << size << " " << a << " " << b;
                EXPECT_EQ(found.second, y < x) << size << " " << a << " " << b;
                const auto from = std::min(x, y) + 1;
                if (from < size) {
                    EXPECT_EQ(Reader::findEither(text, first, second, from).at,
                              std::min(text.find(first, from), text.find(second, from)));
                }
            }
    EXPECT_FALSE(Reader::findEither("O N L I N E  ", "O N L", "O N L I N E  ").second); // both at one place
}
