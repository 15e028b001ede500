/*
 * Pins down two small building blocks: the word-edge test on a byte range, and the conversion of
 * raw numbers to processing levels.
 */
#include "NorviRenameKit/Models/ProcessingLevel.h"
#include "NorviRenameKit/Pipeline/WordBoundary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvi::rename {
namespace {

// The end is exclusive. A digit, a space, the end of the text or a lower-to-upper case change
// counts as an edge: "Gtr" at 4 to 7 is whole in "BassGtr", but "gtr" in "bassgtr" is not.
TEST(Records, WholeWordEdges) {
    struct Case {
        const char* text;
        std::int32_t start, end;
        bool whole;
    } cases[] = {
        {"gtr", 0, 3, true},      {"BassGtr", 4, 7, true}, {"bassgtr", 4, 7, false},
        {"gtr1", 0, 3, true},     {"gtr x", 0, 3, true},   {"gtrs", 0, 3, false},
        {"GtrBass", 0, 3, true},  {"xGTR", 1, 4, true},
    };
    for (const auto& c : cases) {
        const std::string s = c.text;
        const std::vector<std::uint8_t> b(s.begin(), s.end());
        EXPECT_EQ(WordBoundary::isWhole(b, c.start, c.end), c.whole) << c.text << " " << c.start;
    }
}

TEST(Records, ProcessingLevelRawValues) {
    EXPECT_EQ(processingLevel(2), ProcessingLevel::rename);
    // Numbers outside the range give no level instead of being clamped.
    EXPECT_EQ(processingLevel(3), std::nullopt);
    EXPECT_EQ(processingLevel(-1), std::nullopt);
    EXPECT_LT(ProcessingLevel::classify, ProcessingLevel::rename);
}

} // namespace
} // namespace norvi::rename
