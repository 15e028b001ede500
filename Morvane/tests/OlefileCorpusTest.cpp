/*
 * Reads each AAF file of one corpus folder twice, through an outside Python script and through
 * CFBFile, and requires the two views to agree entry for entry.
 */
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/CFB/CFBReader.h"
#include "Morvane/tests/OlefileOracle.h"
#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(OlefileCorpus, EveryAAFMatchesTheIndependentReader) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto files = testing::aafFilesUnder(corpus / "aaf" / "libaaf");
    ASSERT_GE(files.size(), 68u);
    const auto views = testing::olefileViews(files);
    ASSERT_EQ(views.size(), files.size());
    std::set<std::int64_t> sectorSizes;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].string());
        const auto file = CFBFile::open(files[i]);
        sectorSizes.insert(file->header().sectorSize);
        const auto expected = testing::viewFromOracle(views[i]);
        const auto actual = testing::viewFromReader(*file);
        ASSERT_FALSE(expected.empty());
        // Equal counts plus a match for each expected path also rule out a path that CFBFile alone
        // reports.
        EXPECT_EQ(actual.size(), expected.size());
        for (const auto& [path, item] : expected) {
            const auto found = actual.find(path);
            ASSERT_NE(found, actual.end()) << path;
            EXPECT_EQ(found->second, item) << path;
        }
    }
    // Both sector sizes must have turned up, so neither layout goes untested.
    EXPECT_EQ(sectorSizes, (std::set<std::int64_t>{512, 4096}));
}

} // namespace
} // namespace morvane
