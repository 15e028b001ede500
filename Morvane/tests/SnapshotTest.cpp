#include "Morvane/Domain/AAFSnapshotBuilder.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"

#include "KadroShared/Testing/Corpus.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

AAFSnapshot snapshot(const std::filesystem::path& file) {
    auto s = AAFSnapshotBuilder::build(CFBFile::open(file), file.filename().string(), 1, file);
    if (!s) throw std::runtime_error("no snapshot for " + file.string());
    return *s;
}

} // namespace

TEST(Snapshot, CompoundFileWithoutHeaderGivesNothing) {
    morvane::testing::CFBTestImage image;
    auto cfb = std::make_shared<const CFBFile>(std::make_shared<morvane::testing::MemorySource>(image.bytes));
    EXPECT_EQ(AAFSnapshotBuilder::build(cfb, "x", std::nullopt, std::nullopt), std::nullopt);
}

TEST(Snapshot, CorpusFrameRatesAndTimecode) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto dir = corpus / "aaf/libaaf/aaf";
    struct Case {
        const char* file;
        double rate;
        bool drop;
    };
    for (const auto& c : {Case{"MC_TC_25.aaf", 25, false}, Case{"MC_TC_23.976.aaf", 23.976, false},
                          Case{"MC_TC_29.97_DF.aaf", 29.97, true}, Case{"MC_TC_30_NDF.aaf", 30.0, false},
                          Case{"MC_TC_50.aaf", 50, false}}) {
        const auto s = snapshot(dir / c.file);
        ASSERT_TRUE(s.videoRateFPS) << c.file;
        EXPECT_NEAR(*s.videoRateFPS, c.rate, 0.001) << c.file;
        EXPECT_EQ(s.timecodeDrop, c.drop) << c.file;
        EXPECT_EQ(s.sessionSampleRate, 48000) << c.file;
        EXPECT_TRUE(s.hasTimeline);
        EXPECT_EQ(s.transitionCount, 0);
        EXPECT_EQ(s.videoEditRateFPS, std::nullopt);
    }
}

TEST(Snapshot, CorpusEmbeddedAndLinkedMedia) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto dir = corpus / "aaf/libaaf/aaf";
    const auto embedded = snapshot(dir / "PT_PCM_Internal.aaf");
    EXPECT_TRUE(embedded.isEmbedded);
    EXPECT_EQ(embedded.mediaHandlingValue, "Embedded");
    EXPECT_EQ(embedded.referencedMediaCount, 0);
    EXPECT_EQ(embedded.audioTrackCount, 1);
    EXPECT_EQ(embedded.audioClipCount, 1);

    const auto found = snapshot(dir / "PT_WAV_External_same_directory.aaf");
    EXPECT_FALSE(found.isEmbedded);
    EXPECT_EQ(found.mediaHandlingValue, "Linked \u2014 1 files resolved");
    EXPECT_EQ(found.mediaHandlingStatus, morvane::CheckStatus::pass);

    const auto missing = snapshot(dir / "MC_TC_25.aaf");
    EXPECT_EQ(missing.mediaHandlingValue, "All 2 linked files missing");
    EXPECT_EQ(missing.mediaHandlingStatus, morvane::CheckStatus::fail);
    EXPECT_GT(missing.referencedMediaCount, 0);
}

TEST(Snapshot, CancellationDuringTheSlotWalk) {
    KADRO_REQUIRE_CORPUS(corpus);
    struct Cancelled : std::exception {};
    const auto file = corpus / "aaf/libaaf/aaf/MC_TC_25.aaf";
    EXPECT_THROW(AAFSnapshotBuilder::build(CFBFile::open(file), "f", 1, file, [] { throw Cancelled{}; }),
                 Cancelled);
}
