/*
 * Builds snapshots of AAF files and compares their rates, timecode, media handling and bit depth
 * with known values. Apart from one in-memory image, the input is a corpus of real files, which
 * each test asks for before it uses any path. The snapshot helper turns an empty result into an
 * exception, so tests can read fields directly. Tests that expect no result, or pass a
 * cancellation callback, call the builder themselves. The last test takes its expected bit depth
 * from ffprobe, so the media files decide what is right.
 */
#include "Morvane/Domain/AAFSnapshotBuilder.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"

#include "Morvane/Validator/NativeAAFValidator.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/RequiredTool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <set>

using namespace morvane;

namespace {

AAFSnapshot snapshot(const std::filesystem::path& file) {
    auto s = AAFSnapshotBuilder::build(CFBFile::open(file), file.filename().string(), 1, file);
    // Throwing fails the test with the file's name, where dereferencing an empty optional would be
    // undefined.
    if (!s) throw std::runtime_error("no snapshot for " + file.string());
    return *s;
}

} // namespace

TEST(Snapshot, CompoundFileWithoutHeaderGivesNothing) {
    // The image is a compound file but holds no AAF header. The builder must answer that with an
    // empty result and not with an exception.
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
        // The names carry rounded rates: 24000/1001 is 23.97602 and 30000/1001 is 29.97003, so an
        // exact comparison with 23.976 or 29.97 could fail on a correct result.
        EXPECT_NEAR(*s.videoRateFPS, c.rate, 0.001) << c.file;
        EXPECT_EQ(s.timecodeDrop, c.drop) << c.file;
        EXPECT_EQ(s.sessionSampleRate, 48000) << c.file;
        EXPECT_TRUE(s.hasTimeline);
        EXPECT_EQ(s.transitionCount, 0);
        // The video rate is known while the video edit rate stays empty, so neither field can
        // stand in for the other.
        EXPECT_EQ(s.videoEditRateFPS, std::nullopt);
    }
}

TEST(Snapshot, CorpusEmbeddedAndLinkedMedia) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto dir = corpus / "aaf/libaaf/aaf";
    const auto embedded = snapshot(dir / "PT_PCM_Internal.aaf");
    EXPECT_TRUE(embedded.isEmbedded);
    EXPECT_EQ(embedded.mediaHandlingValue, "Embedded");
    // Embedded media is not counted as referenced, so the count is 0 although the file has a clip.
    EXPECT_EQ(embedded.referencedMediaCount, 0);
    EXPECT_EQ(embedded.audioTrackCount, 1);
    EXPECT_EQ(embedded.audioClipCount, 1);

    const auto found = snapshot(dir / "PT_WAV_External_same_directory.aaf");
    EXPECT_FALSE(found.isEmbedded);
    // Its link names a Windows path: the file is found by name beside the AAF, not where the link says.
    EXPECT_EQ(found.mediaHandlingValue, "Linked \u2014 1 file found by name");
    EXPECT_EQ(found.mediaHandlingStatus, morvane::CheckStatus::warn);

    // With a single missing file the text uses the singular. The plural form, "All 3 linked files
    // missing", is covered by the bit depth test below.
    const auto missing = snapshot(dir / "MC_TC_25.aaf");
    EXPECT_EQ(missing.mediaHandlingValue, "The linked file is missing");
    EXPECT_EQ(missing.mediaHandlingStatus, morvane::CheckStatus::fail);
    EXPECT_GT(missing.referencedMediaCount, 0);
}

TEST(Snapshot, CancellationDuringTheSlotWalk) {
    KADRO_REQUIRE_CORPUS(corpus);
    // A type local to this test can only come from the callback, so catching it shows that build
    // lets the callback's exception through unchanged instead of swallowing or replacing it.
    struct Cancelled : std::exception {};
    const auto file = corpus / "aaf/libaaf/aaf/MC_TC_25.aaf";
    EXPECT_THROW(AAFSnapshotBuilder::build(CFBFile::open(file), "f", 1, file, [] { throw Cancelled{}; }),
                 Cancelled);
}

namespace {

// The bits per sample ffprobe reads from a media file; 0 when it reads none.
int snapshotProbedBits(const std::filesystem::path& media) {
    // The single quotes keep the path one shell argument, which matters because corpus paths
    // contain spaces, as in "Audio Files".
    const std::string command = "/usr/bin/ffprobe -v error -select_streams a:0 -show_entries stream=bits_per_sample "
                                "-of csv=p=0 '" + media.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return 0;
    char line[64] = {};
    // The line has to be read before the pipe is closed.
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    // atoi stops at the newline and gives 0 for text that is not a number, so unreadable output
    // ends up as the same 0 as no output.
    return read ? std::atoi(line) : 0;
}

} // namespace

// The bit depth the check and the session document tell is the media's own, as ffprobe reads the files
// the AAF links or was made from; the linked files are counted once per essence, not once per clip nor
// again for the import source that names the file an essence was made from.
TEST(Snapshot, CorpusBitDepthAndLinkedFilesAreTheMediasOwn) {
    KADRO_REQUIRE_CORPUS(corpus);
    KADRO_REQUIRE_TOOLS("/usr/bin/ffprobe");
    const auto dir = corpus / "aaf/libaaf";
    struct Case {
        const char* aaf;
        std::vector<const char*> media; // under aaf/libaaf
        const char* mediaHandling;
    };
    const std::vector<const char*> tones{"res/stereo-identif.wav", "res/1000hz-18dbs16b44.1k.wav"};
    // The media lists serve only to find the bit depth and need not match the number of links: the
    // first case names two files, yet its AAF links three.
    const Case cases[] = {
        {"MC_Fades.aaf", tones, "All 3 linked files missing"},
        {"PR_Fades.aaf", tones, "All 2 linked files missing"},
        {"MC_Audio_Levels.aaf", {"res/1000hz-18dbs16b44.1k.wav"}, "All 2 linked files missing"},
        {"LogicPro 10.7.4.5614.AAF",
         {"aaf/Audio Files/speech-sample.wav", "aaf/Audio Files/m18dbs24le@48k-mono.wav"},
         "Linked \u2014 5 files found by name"},
    };
    for (const auto& c : cases) {
        const auto file = dir / "aaf" / c.aaf;
        // A set folds equal depths into one, so a size of 1 below means that the listed media
        // agree and there is a single depth to expect.
        std::set<int> probed;
        for (const auto* m : c.media) probed.insert(snapshotProbedBits(dir / m));
        ASSERT_EQ(probed.size(), 1u) << c.aaf;
        const auto bits = *probed.begin();
        // If every probe failed, the set would be {0} and pass the size check. This stops a failed
        // probe from becoming the expected value.
        ASSERT_GT(bits, 0) << c.aaf;
        const auto s = snapshot(file);
        EXPECT_EQ(s.bitDepths, std::vector<std::int64_t>{bits}) << c.aaf;
        EXPECT_EQ(s.mediaHandlingValue, c.mediaHandling) << c.aaf;
        // The session document is produced by the validator and not taken from the snapshot, so
        // both results are held to the same probed depth.
        const auto document = nlohmann::json::parse(NativeAAFValidator().sessionJSON(file));
        EXPECT_EQ(document["session_info"]["bit_depth"], bits) << c.aaf;
    }
}
