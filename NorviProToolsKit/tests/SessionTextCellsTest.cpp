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
