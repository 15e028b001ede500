/*
 * Builds small AAF images in memory, pulls their embedded audio out through AAFEssenceExtractor
 * and compares the written files byte by byte or sample by sample. The extraction tests follow one
 * path: source mobs and essence entries make a file root, extractEmbedded writes into a scratch
 * folder, and the returned map leads from mob ID text to the file written. Further tests use
 * corpus files, the static naming helpers on their own, and the ffmpeg join of merged clips.
 * Scratch folders are made per test or per case, so exact folder listings and entry numbers hold.
 */
#include "Morvane/Domain/EmbeddedAudioFormat.h"
#include "Morvane/Extraction/AAFEssenceExtractor.h"
#include "Morvane/MorvaneFixtures/EmbeddedExtractionTestAAF.h"
#include "Morvane/tests/ExtractionTestAudio.h"

#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Testing/Corpus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <stdexcept>
#include <iterator>

using namespace morvane;
using namespace morvane::testing;
namespace fs = std::filesystem;

namespace {

// Reads a little-endian field of a 44-byte WAV header. The offsets used below are 22 for channels,
// 24 for sample rate, 34 for bits per sample and 40 for the data size. A file too short for the
// field throws, so the test fails rather than reading past the buffer.
std::uint32_t headerField(const Bytes& file, std::size_t offset, std::size_t width) {
    if (offset + width > file.size()) throw std::out_of_range("header field past the file's end");
    return static_cast<std::uint32_t>(kadro::loadUIntLE(file.data() + offset, width));
}

// The extractor shares the container already opened by `aaf`. The path `in.aaf` only fills the
// source argument: no test here writes a file there.
AAFEssenceExtractor extractorFor(const AAFFile& aaf, const fs::path& out) {
    return AAFEssenceExtractor(aaf.sharedCFB(), out / "in.aaf", out, FFmpegRunner(ffmpegTool, ffprobeTool));
}

// Bare names, sorted because directory_iterator gives no fixed order and the callers compare whole
// lists. Subfolders are not entered.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(EmbeddedExtraction, WritesEachStreamNumberedByEntryWithItsNeighbours) {
    // Entry 0: raw PCM under a 44100/1 descriptor; entry 1 has no data stream; entry 2 is a whole
    // WAV whose descriptor claims another format; entry 3 is three raw bytes without descriptor.
    const auto header = WAVWriter::header(6, 22050, 24, 1);
    // A 44-byte header announcing 6 data bytes at 22050 Hz, followed by those bytes. Its entry's
    // descriptor says 96000 Hz, 16 bits and 2 channels, so a rewritten header would show up in the
    // comparison.
    Bytes wav(header.begin(), header.end());
    wav.insert(wav.end(), {1, 2, 3, 4, 5, 6});
    const auto root = extractionFileRoot(
        {sourceMob(0x0a, rational(44100, 1), 24, 1),
         sourceMob(0x30, rational(96000, 1), 16, 2)},
        {essenceData(0x0a, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}), essenceData(0x20, std::nullopt), essenceData(0x30, wav),
         essenceData(0x40, Bytes{'R', 'I', 'F'})});
    ScratchDir dir("embedded");
    const auto aaf = aafFile(root);
    const auto map = extractorFor(aaf, dir.path / "out").extractEmbedded(aaf);

    // The mob texts share their first 32 characters, so one prefix serves for every name and only
    // the entry number tells the files apart. Number 001 stays unused because entry 1 has no
    // stream.
    const auto prefix = extractionMobText(0).substr(0, 32);
    EXPECT_EQ(filesIn(dir.path / "out"),
              (std::vector<fs::path>{"essence_000_" + prefix + ".wav", "essence_002_" + prefix + ".wav",
                                     "essence_003_" + prefix + ".wav"}));
    const auto raw = readAll(map.at(extractionMobText(0x0a)));
    // 44 header bytes and the 9 bytes of the stream.
    ASSERT_EQ(raw.size(), 53u);
    EXPECT_EQ(headerField(raw, 24, 4), 44100u);
    EXPECT_EQ(headerField(raw, 40, 4), 9u);
    // A file is also recorded under the IDs two above and two below its own: 0x0a gives 0x0c and
    // 0x08. The IDs in this test lie far enough apart that no entry's neighbours touch another's.
    EXPECT_EQ(map.at(extractionMobText(0x0c)), map.at(extractionMobText(0x0a)));
    EXPECT_EQ(map.at(extractionMobText(0x08)), map.at(extractionMobText(0x0a)));
    EXPECT_EQ(readAll(map.at(extractionMobText(0x30))), wav) << "a RIFF stream is copied byte for byte";
    const auto tiny = readAll(map.at(extractionMobText(0x40)));
    // "RIF" is one byte short of a RIFF mark, so it gets a header of its own, 44 + 3 bytes, with
    // the 48000 Hz used where no descriptor exists.
    EXPECT_EQ(tiny.size(), 47u) << "under 4 bytes is raw whatever it holds";
    EXPECT_EQ(headerField(tiny, 24, 4), 48000u);
    EXPECT_FALSE(map.contains(extractionMobText(0x20)));
    for (const auto& name : filesIn(dir.path / "out")) EXPECT_FALSE(name.string().starts_with(".")) << name;
}

TEST(EmbeddedExtraction, DescriptorFieldsFallBackOneByOne) {
    struct Case {
        std::optional<Bytes> rate;
        std::optional<std::int64_t> bits;
        std::optional<std::int64_t> channels;
        std::uint32_t expectedRate;
        std::uint16_t expectedBits;
        std::uint16_t expectedChannels;
    };
    // A field that cannot be used falls back alone: the rate to 48000, bits to 24, channels to 1.
    // Rates are divided out, so 88200/2 gives 44100, while 0/0, a negative rate and a value of
    // four bytes instead of eight all give 48000. Bits are held to what 16 bits can store: 70000
    // becomes 65535 and -5 becomes 0.
    const std::vector<Case> cases = {
        {rational(0, 0), 16, 2, 48000, 16, 2},
        {Bytes{0x44, 0xAC, 0, 0}, std::nullopt, std::nullopt, 48000, 24, 1},
        {rational(96000, 2), 8, 1, 48000, 8, 1},
        {rational(88200, 2), 16, 1, 44100, 16, 1},
        {rational(-48000, 1), 16, 1, 48000, 16, 1},
        {rational(44101, 1), 70000, 1, 44101, 65535, 1},
        {std::nullopt, -5, 1, 48000, 0, 1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const auto root = extractionFileRoot({sourceMob(1, c.rate, c.bits, c.channels)},
                                             {essenceData(1, Bytes(12, 0x11))});
        ScratchDir dir("descriptor");
        const auto aaf = aafFile(root);
        const auto map = extractorFor(aaf, dir.path).extractEmbedded(aaf);
        // Zero bits marks the case that must write nothing, so its rate and channel columns are
        // not checked.
        if (c.expectedBits == 0) {
            EXPECT_TRUE(map.empty()) << "case " << i << ": raw PCM of 0 bits has no WAV form";
            continue;
        }
        const auto file = readAll(map.at(extractionMobText(1)));
        EXPECT_EQ(headerField(file, 24, 4), c.expectedRate) << "case " << i;
        EXPECT_EQ(headerField(file, 34, 2), c.expectedBits) << "case " << i;
        EXPECT_EQ(headerField(file, 22, 2), c.expectedChannels) << "case " << i;
    }
}

TEST(EmbeddedExtraction, LaterNeighbourReplacesAnEarlierOwnRecord) {
    // Entry 0 records 0x10 and, as a neighbour, 0x12. Entry 1 then records 0x12 and, as its
    // neighbour, 0x10, so both IDs end at the file of entry 1. The outcome depends on entries
    // being handled in order.
    const auto root = extractionFileRoot({}, {essenceData(0x10, Bytes(6, 1)), essenceData(0x12, Bytes(6, 2))});
    ScratchDir dir("neighbour");
    const auto aaf = aafFile(root);
    const auto map = extractorFor(aaf, dir.path).extractEmbedded(aaf);
    EXPECT_EQ(map.at(extractionMobText(0x10)), map.at(extractionMobText(0x12)));
    EXPECT_TRUE(map.at(extractionMobText(0x12)).filename().string().starts_with("essence_001_"));
}

// Each sample's value is its index, so a dropped, repeated or resampled sample shows as the first
// mismatch. The rate of 44100 differs from the 48000 fallback, which proves the descriptor's rate
// was used.
TEST(EmbeddedExtraction, RawPCMStaysSampleExactAtItsOwnRate) {
    const auto root = extractionFileRoot({sourceMob(7, rational(44100, 1), 24, 1)},
                                         {essenceData(7, indexCodedPCM(0, 5000))});
    ScratchDir dir("exact");
    const auto aaf = aafFile(root);
    const auto file = extractorFor(aaf, dir.path).extractEmbedded(aaf).at(extractionMobText(7));
    const auto values = readIndexCoded(file);
    ASSERT_EQ(values.size(), 5000u);
    for (std::size_t n = 0; n < values.size(); ++n) ASSERT_EQ(values[n], std::int64_t(n)) << "sample " << n;
    EXPECT_EQ(WAVSampleReader(file).sampleRate, 44100);
}

TEST(EmbeddedExtraction, StreamsLongerThanOneCopyPieceArriveWhole) {
    // Raw PCM over two and a half copy pieces, ending inside a sector, and a RIFF stream as long.
    Bytes pcm(5 * (1 << 19) + 7);
    // i * 7 alone repeats every 256 bytes. The slow i / 4099 term shifts the pattern, so a sector
    // or copy piece written twice or out of order does not compare equal.
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = std::uint8_t(i * 7 + i / 4099);
    // The header overwrites the first 44 bytes of the copy, so the announced data size is the
    // total less 44 and both streams have the same length.
    const auto header = WAVWriter::header(std::uint32_t(pcm.size() - 44), 48000, 16, 1);
    Bytes wav(pcm);
    std::copy(header.begin(), header.end(), wav.begin());
    const auto root = extractionFileRoot({sourceMob(0x0a, rational(48000, 1), 24, 2)},
                                         {essenceData(0x0a, pcm), essenceData(0x20, wav)});
    ScratchDir dir("long");
    const auto aaf = aafFile(root);
    const auto map = extractorFor(aaf, dir.path / "out").extractEmbedded(aaf);

    const auto raw = readAll(map.at(extractionMobText(0x0a)));
    ASSERT_EQ(raw.size(), pcm.size() + 44);
    // The stream is 2621447 bytes, which ends 5 bytes into a 6-byte frame of two 24-bit channels.
    // The data size still counts every byte: nothing is trimmed to whole frames.
    EXPECT_EQ(headerField(raw, 40, 4), pcm.size());
    EXPECT_EQ(headerField(raw, 22, 2), 2u);
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), raw.begin() + 44));
    EXPECT_EQ(readAll(map.at(extractionMobText(0x20))), wav);
}

// The file's bytes, of which the sector holding `lost` first cannot be read back (a disk's read error).
class UnreadableSector final : public CFBByteSource {
public:
    // Searches bytes_, not the parameter, which has been moved from by then. If `lost` does not
    // occur, bad_ equals the file's size and no read within the file fails.
    UnreadableSector(Bytes bytes, const Bytes& lost) : bytes_(std::move(bytes)) {
        bad_ = std::search(bytes_.begin(), bytes_.end(), lost.begin(), lost.end()) - bytes_.begin();
    }
    std::int64_t count() const override { return static_cast<std::int64_t>(bytes_.size()); }
    // Throws when the half-open range [at, end) touches the 512 bytes from bad_ on, even by one
    // byte, or leaves the file. A read that ends exactly at bad_ succeeds.
    void read(std::span<std::uint8_t> into, std::int64_t at) const override {
        const auto end = at + static_cast<std::int64_t>(into.size());
        if (at < 0 || end > count() || (at < bad_ + 512 && bad_ < end))
            throw std::system_error(EIO, std::generic_category(), "read");
        std::memcpy(into.data(), bytes_.data() + at, into.size());
    }

private:
    Bytes bytes_;
    std::int64_t bad_ = 0;
};

// A stream the container cannot give back writes no file and is noted as damaged; the one before it is written.
TEST(EmbeddedExtraction, AStreamTheContainerCannotGiveBackIsNotedAsDamaged) {
    // The 512 bytes of value 2 searched for cannot match inside the first stream, which is filled
    // with 1, so the damage falls on the second.
    const auto root = extractionFileRoot({sourceMob(0x0a, rational(48000, 1), 24, 1)},
                                         {essenceData(0x0a, Bytes(900, 1)), essenceData(0x20, Bytes(2000, 2))});
    ScratchDir dir("damaged");
    const AAFFile aaf(std::make_shared<const CFBFile>(
        std::make_shared<UnreadableSector>(compoundImage(root.rootChildren(), root.classID()), Bytes(512, 2))));
    // Kept in a variable because the failures are collected on the extractor and read from it
    // after the extraction.
    const auto extractor = extractorFor(aaf, dir.path);
    const auto map = extractor.extractEmbedded(aaf);
    EXPECT_TRUE(map.contains(extractionMobText(0x0a)));
    EXPECT_FALSE(map.contains(extractionMobText(0x20)));
    const auto failures = extractor.failures().all();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures.front().damagedStream);
    EXPECT_EQ(fs::path(failures.front().file).filename(), "essence_001_" + extractionMobText(0x20).substr(0, 32) + ".wav");
    // The failure names the path the file would have had, and no partial file is left there.
    EXPECT_FALSE(fs::exists(failures.front().file));
}

// A root without a header gives an empty map, yet the folder and its missing parent are made. A
// plain file standing where the folder or its parent should be makes the call throw instead of
// returning an empty map.
TEST(EmbeddedExtraction, FolderIsMadeEvenWithoutEssenceAndItsFailureIsThrown) {
    ScratchDir dir("folder");
    const AAFFile noHeader = aafFile(TestObject());
    EXPECT_TRUE(extractorFor(noHeader, dir.path / "a" / "b").extractEmbedded(noHeader).empty());
    EXPECT_TRUE(fs::is_directory(dir.path / "a" / "b"));

    writeBytes(dir.path / "plain", {1});
    const auto aaf = aafFile(extractionFileRoot({}, {essenceData(1, Bytes(6, 1))}));
    EXPECT_THROW(extractorFor(aaf, dir.path / "plain").extractEmbedded(aaf), fs::filesystem_error);
    EXPECT_THROW(extractorFor(aaf, dir.path / "plain" / "sub").extractEmbedded(aaf), fs::filesystem_error);
}

TEST(EmbeddedExtraction, CorpusFilesWithEmbeddedAudio) {
    KADRO_REQUIRE_CORPUS(corpus);
    struct Case {
        const char* file;
        const char* magic;
        std::int64_t rate;
    };
    // The PCM file reads as RIFF because a header is written for it, while the AIFF stream keeps
    // its FORM container and so needs the other parser.
    for (const auto& c : {Case{"PT_PCM_Internal.aaf", "RIFF", 16000}, Case{"PR_WAV_Internal.aaf", "RIFF", 48000},
                          Case{"PR_AIFF_Internal.aaf", "FORM", 48000}}) {
        ScratchDir dir("corpus");
        const auto aaf = AAFFile::open(corpus / "aaf/libaaf/aaf" / c.file);
        const auto map = extractorFor(aaf, dir.path).extractEmbedded(aaf);
        ASSERT_FALSE(map.empty()) << c.file;
        const auto bytes = readAll(map.begin()->second);
        ASSERT_GE(bytes.size(), 44u) << c.file;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), c.magic) << c.file;
        // Wrapping the literal in std::string compares the characters; two char pointers would
        // compare addresses.
        const auto format = c.magic == std::string("RIFF") ? EmbeddedAudioFormat::parseWAVE(bytes)
                                                           : EmbeddedAudioFormat::parseAIFF(bytes);
        ASSERT_TRUE(format) << c.file;
        EXPECT_EQ(format->sampleRate, c.rate) << c.file;
        if (fs::exists(ffprobeTool)) {
            EXPECT_GT(awaitResult(FFmpegRunner(ffmpegTool, ffprobeTool).probeDuration(map.begin()->second)),
                      0.5)
                << c.file;
        }
    }
}

TEST(EmbeddedExtraction, PCMCorpusStreamGetsItsDescriptorsHeader) {
    KADRO_REQUIRE_CORPUS(corpus);
    ScratchDir dir("pcm");
    const auto aaf = AAFFile::open(corpus / "aaf/libaaf/aaf/PT_PCM_Internal.aaf");
    const auto map = extractorFor(aaf, dir.path).extractEmbedded(aaf);
    const auto bytes = readAll(map.begin()->second);
    EXPECT_EQ(headerField(bytes, 34, 2), 16u);
    EXPECT_EQ(headerField(bytes, 40, 4), 32000u * 2) << "32000 samples of 16 bits";
}

TEST(EssenceExtractorNames, OffsetMobIDs) {
    const std::string base(56, 'a');
    struct Case {
        std::string id;
        std::int32_t delta;
        std::optional<std::string> expected;
    };
    // The last eight hex digits are taken as an unsigned 32-bit number that wraps, with no carry
    // into the 56 characters before them: 00000001 less 2 is ffffffff. Upper-case digits are read
    // but written back in lower case. A text of the wrong length, a non-hex letter or a sign gives
    // no ID.
    for (const auto& c : std::vector<Case>{
             {base + "0000000a", 2, base + "0000000c"},
             {base + "0000000a", -2, base + "00000008"},
             {base + "00000001", -2, base + "ffffffff"},
             {base + "ffffffff", 2, base + "00000001"},
             {base + "0000000A", 2, base + "0000000c"},
             {base + "000000", 2, std::nullopt},
             {base + "0000000g", 2, std::nullopt},
             {base + "-0000001", 2, std::nullopt},
         })
        EXPECT_EQ(AAFEssenceExtractor::offsetMobID(c.id, c.delta), c.expected) << c.id;
}

TEST(EssenceExtractorNames, SanitizeKeepsLettersNumbersAndThreeMarks) {
    // Each replaced character gives one underscore, not one per UTF-8 byte: the four-byte emoji
    // and the colon make two. A byte that is not valid UTF-8 also gives one. Combining accents and
    // non-Latin digits stay, composed and decomposed forms are not unified, and long names are not
    // cut.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {"Scene 12/Take 3", "Scene_12_Take_3"},
             {"Café", "Café"},
             {"Cafe\u0301 x", "Cafe\u0301_x"},
             {"a-b_c.d", "a-b_c.d"},
             {"../..", ".._.."},
             {"名前 ٣", "名前_٣"},
             {"🎬:", "__"},
             {"", ""},
             {std::string("a\xff") + "b", "a_b"},
             {std::string(300000, 'x') + " ", std::string(300000, 'x') + "_"},
         })
        EXPECT_EQ(AAFEssenceExtractor::sanitize(text), expected) << text;
}

namespace {

// ids and ranges pair up by index, each range being a start and a length in samples: {100, 50} on
// "a" means samples 100 to 149. Channel mob IDs and overlaps stay unset for the caller to add.
AAFClipParser::Clip mergedClip(std::string name, std::vector<std::string> ids,
                               std::vector<std::pair<std::int64_t, std::int64_t>> ranges, std::int64_t rate) {
    AAFClipParser::Clip clip;
    clip.name = std::move(name);
    clip.mergedMobIDs = std::move(ids);
    clip.mergedClipRanges = std::move(ranges);
    clip.sampleRate = rate;
    return clip;
}

} // namespace

TEST(MergedClips, PiecesJoinSampleExactAndNamesCountPublishedFilesOnly) {
    REQUIRE_FFMPEG();
    ScratchDir dir("merge");
    // Index-coded sources at 44100 Hz: A holds 0.., B holds 100000.., C is not audio.
    writeIndexCodedWAV(dir.path / "a.wav", 4000, 44100);
    writeIndexCodedWAV(dir.path / "b.wav", 4000, 44100, 100000);
    writeBytes(dir.path / "c.wav", {'n', 'o', 'p', 'e'});
    const AAFEssenceExtractor::EssenceMap essence = {
        {"a", dir.path / "a.wav"}, {"b", dir.path / "b.wav"}, {"c", dir.path / "c.wav"}};

    AAFClipParser::Track track;
    track.clips = {
        mergedClip("Dialog 1", {"a", "b"}, {{100, 50}, {2000, 30}}, 44100),
        mergedClip("Dialog 1", {"b", "c"}, {{0, 10}, {0, 10}}, 44100),            // ffmpeg fails on c
        mergedClip("Dialog 1", {"b", "a"}, {{10, 5}, {3000, 7}}, 44100),
        mergedClip("gap", {"a", "missing", "b"}, {{0, 10}, {0, 10}, {0, 10}}, 44100), // a piece without file
        mergedClip("single", {"a"}, {{0, 10}}, 44100),
    };
    // Without these IDs the third clip would start in b, at 100010. With them {10, 5} reads a from
    // 10 to 14, cut to 10 to 12 by the overlap of 2, and {3000, 7} reads b from 103000 to 103006.
    track.clips[2].mergedChannelMobIDs = std::vector<std::string>{"a", "b"};
    track.clips[2].mergedOverlaps = std::vector<std::int64_t>{2, 0};

    const auto out = dir.path / "out";
    // Joining works from the files in the essence map, so no container is passed. The folder `out`
    // does not exist yet.
    const AAFEssenceExtractor extractor(nullptr, dir.path / "x.aaf", out, FFmpegRunner(ffmpegTool, ffprobeTool));
    const auto merged =
        awaitResult(extractor.mergedClipFiles({AAFClipParser::Track{}, track}, essence, MobReferenceMaps{}));

    // Keys are track index, then clip index; the empty track in front makes the filled one number
    // 1. The failed clip, the one with a missing piece and the one with a single piece have no
    // entry, and the failed one uses up no number, so clip 2 is 001.
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged.at(TrackClip{1, 0}), out / "essence_merged_000_Dialog_1.wav");
    EXPECT_EQ(merged.at(TrackClip{1, 2}), out / "essence_merged_001_Dialog_1.wav");
    EXPECT_EQ(filesIn(out), (std::vector<fs::path>{"essence_merged_000_Dialog_1.wav", "essence_merged_001_Dialog_1.wav"}))
        << "no temporary file stays behind";

    std::vector<std::int64_t> first;
    for (std::int64_t n = 100; n < 150; ++n) first.push_back(n);
    for (std::int64_t n = 102000; n < 102030; ++n) first.push_back(n);
    EXPECT_EQ(readIndexCoded(merged.at(TrackClip{1, 0})), first);
    // Channel mob IDs replace the pieces; the first piece gives up its 2 overlapping samples.
    EXPECT_EQ(readIndexCoded(merged.at(TrackClip{1, 2})),
              (std::vector<std::int64_t>{10, 11, 12, 103000, 103001, 103002, 103003, 103004, 103005, 103006}));
}
