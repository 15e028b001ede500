/*
 * Checks how positions inside a stream, the directory, the mini FAT or the mini stream are turned
 * into byte ranges of the file, and which mini sectors are offered for new data. Each test builds
 * a small image, opens it and compares the answers with ranges worked out by hand. Sectors here
 * are 512 bytes and sector n starts at (n + 1) * 512, because the header comes first. Ranges are
 * half open and listed in stream order; a position outside the structure gives an empty list.
 */
#include "Morvane/CFB/CFBReader.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"
#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing::CFBTestImage;
using testing::kNone;
using testing::TestEntry;
using Ranges = std::vector<ByteRange>;

TEST(CFBLayout, RegularStreamRanges) {
    CFBTestImage image;
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0});
    image.entry(1, TestEntry{"big", 2, kNone, kNone, kNone, 7, 5000});
    image.chain({7, 12});
    CFBFile file(image.source());
    const auto big = file.child(0, "big")->entry;
    // Sector 7 starts at 4096 and gives its last 12 bytes; the other 88 come from the start of
    // sector 12, at 6656.
    EXPECT_EQ(file.physicalRanges(big, {500, 600}), (Ranges{{4596, 4608}, {6656, 6744}}));
    EXPECT_TRUE(file.physicalRanges(big, {600, 600}).empty());
    // Past the chain: only the part inside it.
    EXPECT_EQ(file.physicalRanges(big, {1000, 1100}), (Ranges{{7144, 7168}}));
    // Position 2000 is within the claimed 5000 bytes, but the two chained sectors end at 1024.
    EXPECT_TRUE(file.physicalRanges(big, {2000, 2100}).empty());
}

TEST(CFBLayout, DirectoryMiniFATAndMiniSectorRanges) {
    CFBTestImage image(9, 16);
    const std::vector<std::uint32_t> dir{1, 6};
    image.chain(dir);
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, kNone, 3, 128}, dir);
    for (std::uint32_t i = 1; i < 8; ++i)
        image.entry(i, TestEntry{"", 0}, dir);
    CFBFile file(image.source());
    // With four entries to a sector, entry 5 is the second record of the directory's second
    // sector, number 6.
    EXPECT_EQ(file.directoryEntryPhysicalRange(5), (Ranges{{7 * 512 + 128, 7 * 512 + 256}}));
    EXPECT_TRUE(file.directoryEntryPhysicalRange(8).empty());
    EXPECT_TRUE(file.directoryEntryPhysicalRange(-1).empty());
    EXPECT_EQ(file.miniFATEntryPhysicalRange(3), (Ranges{{3 * 512 + 12, 3 * 512 + 16}}));
    EXPECT_TRUE(file.miniFATEntryPhysicalRange(128).empty());
    // The root's size of 128 covers only mini sectors 0 and 1. Number 2 still has a place because
    // the limit is the root's sector, which has room for eight.
    EXPECT_EQ(file.miniSectorPhysicalRange(2), (Ranges{{4 * 512 + 128, 4 * 512 + 192}}));
    EXPECT_TRUE(file.miniSectorPhysicalRange(8).empty());
    // This index times 64 does not fit in 64 bits, so it has to be refused before any offset is
    // computed from it.
    EXPECT_TRUE(file.miniSectorPhysicalRange(INT64_MAX).empty());
}

TEST(CFBLayout, MiniStreamRangesFollowTheMiniChain) {
    CFBTestImage image;
    image.entry(0, TestEntry{"Root Entry", 5, kNone, kNone, 1, 3, 0});
    image.entry(1, TestEntry{"small", 2, kNone, kNone, kNone, 4, 100});
    for (std::uint32_t k = 0; k < 6; ++k)
        image.miniSector(k, 0);
    image.miniChain({4, 1});
    CFBFile file(image.source());
    const auto small = file.child(0, "small")->entry;
    const std::uint64_t base = 4 * 512; // sector 3 holds the mini stream
    // Four bytes end mini sector 4 and six begin mini sector 1. The second range lies earlier in
    // the file, so the ranges must not be sorted.
    EXPECT_EQ(file.physicalRanges(small, {60, 70}),
              (Ranges{{base + 4 * 64 + 60, base + 5 * 64}, {base + 64, base + 70}}));
    EXPECT_EQ(file.physicalRanges(small, {64, 100}), (Ranges{{base + 64, base + 100}}));
    EXPECT_EQ(file.miniChain(small), (std::vector<std::uint32_t>{4, 1}));
}

TEST(CFBLayout, AppendableMiniSectors) {
    {
        CFBTestImage image;
        image.chain({3, 4}); // the mini stream spans two sectors: room for 16 mini sectors
        for (std::uint32_t k = 0; k < 10; ++k)
            image.miniSector(k, 0);
        for (std::uint32_t k = 0; k < 10; ++k)
            image.miniFAT(k, testing::kEnd);
        image.miniFAT(3, kNone);
        image.miniFAT(9, kNone);
        CFBFile file(image.source());
        // Asking for none succeeds with an empty list, which differs from the missing result that
        // means no room.
        EXPECT_EQ(file.appendableMiniSectors(0), std::vector<std::uint32_t>{});
        EXPECT_EQ(file.appendableMiniSectors(2), (std::vector<std::uint32_t>{3, 9}));
        // One free sector short: sectors just past the mini stream, never the free one.
        EXPECT_EQ(file.appendableMiniSectors(3), (std::vector<std::uint32_t>{10, 11, 12}));
        // Ten mini sectors are in the stream and 16 fit, so six more could be added but not seven.
        EXPECT_FALSE(file.appendableMiniSectors(7));
    }
    {
        CFBTestImage image;
        for (std::uint32_t k = 0; k < 5; ++k)
            image.miniSector(k, 0);
        for (std::uint32_t k = 0; k < 5; ++k)
            image.miniFAT(k, testing::kEnd);
        CFBFile file(image.source());
        EXPECT_EQ(file.appendableMiniSectors(3), (std::vector<std::uint32_t>{5, 6, 7}));
        EXPECT_FALSE(file.appendableMiniSectors(4)); // the root's one sector holds 8 mini sectors
    }
    {
        // A mini stream that ends inside a mini sector never hands that sector out.
        CFBTestImage image;
        image.miniSector(0, 0);
        image.miniFAT(0, testing::kEnd);
        // 100 bytes end 36 bytes into mini sector 1, so the first one wholly past the end is 2.
        storeU64LE(image.sector(1) + 120, 100);
        CFBFile file(image.source());
        EXPECT_EQ(file.appendableMiniSectors(1), (std::vector<std::uint32_t>{2}));
    }
}

} // namespace
} // namespace morvane
