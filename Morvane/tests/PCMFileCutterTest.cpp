// In-process cuts of PCM WAV and AIFF files against ffmpeg's cuts of the same ranges, sample for
// sample: both read back through libsndfile as left-justified 32-bit values.
#include "Morvane/Extraction/PCMFileCutter.h"
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/RequiredTool.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/Extraction/WAVWriter.h"
#include "Morvane/MorvaneFixtures/AwaitResult.h"
#include "Morvane/tests/ExtractionTestAudio.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

using ByteList = std::vector<std::uint8_t>;

// Writes the low width bytes of value, so a negative sample cast to unsigned comes out in two's
// complement at its own depth.
void put(ByteList& out, std::uint64_t value, int width, bool bigEndian) {
    if (bigEndian)
        kadro::appendUIntBE(out, value, static_cast<std::size_t>(width));
    else
        kadro::appendUIntLE(out, value, static_cast<std::size_t>(width));
}

// The length field holds the size without the pad byte. A body of 5 bytes is stored as length 5
// but takes 6 bytes, which keeps the next chunk on an even offset.
void chunk(ByteList& out, const char* id, const ByteList& body, bool bigEndian) {
    out.insert(out.end(), id, id + 4);
    put(out, body.size(), 4, bigEndian);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

ByteList form(const char* magic, const char* type, const ByteList& chunks, bool bigEndian) {
    ByteList out(magic, magic + 4);
    // The outer length counts the 4-byte type and the chunks, but not the magic or the length
    // field itself.
    put(out, chunks.size() + 4, 4, bigEndian);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// AIFF's 80-bit extended rate.
ByteList extended(std::uint32_t rate) {
    // The rate must not be 0. For 48000, e is 15: the biased exponent is 16398, and shifting by 48
    // bits puts the leading one of the rate in the top bit of the mantissa, where this format
    // stores it explicitly.
    const int e = static_cast<int>(std::floor(std::log2(rate)));
    ByteList out;
    put(out, 16383 + e, 2, true);
    put(out, std::uint64_t(rate) << (63 - e), 8, true);
    return out;
}

// Index-coded samples: frame n of channel c holds n + 1000 c (scaled into the top bits at 32-bit,
// which ffmpeg's 24-bit output keeps), stored as the format stores it.
ByteList samples(int frames, int channels, int bits, bool bigEndian, bool unsignedBytes) {
    ByteList out;
    for (int n = 0; n < frames; ++n)
        for (int c = 0; c < channels; ++c) {
            std::int64_t v = n + 1000 * c;
            // Eight bits cannot hold the index, so it is folded into -100 to 99, or 28 to 227 for
            // the unsigned bytes of WAV. Frame 250 becomes -50, stored as 78 in a WAV.
            if (bits == 8) v = (v % 200) - 100 + (unsignedBytes ? 128 : 0);
            if (bits == 32) v <<= 8;
            put(out, std::uint64_t(v), bits / 8, bigEndian);
        }
    return out;
}

struct Fixture {
    const char* what;
    int channels;
    int bits;
    // The order matters: the cutting test takes each kind from aiff onwards for an AIFF file when
    // it picks the extension.
    enum Kind { wav, extensible, aiff, aifcSowt } kind;
};

// Builds a whole file in memory, the sample data being its last chunk. The test that shortens a
// file and the one that patches a header byte both rely on this exact layout.
ByteList fileBytes(const Fixture& f, int frames, std::uint32_t rate) {
    ByteList chunks;
    if (f.kind == Fixture::wav || f.kind == Fixture::extensible) {
        ByteList fmt;
        put(fmt, f.kind == Fixture::wav ? 1 : 0xFFFE, 2, false);
        put(fmt, f.channels, 2, false);
        put(fmt, rate, 4, false);
        // Bytes per second, then bytes per frame: 16-bit stereo at 48000 gives 192000 and 4.
        put(fmt, rate * f.channels * f.bits / 8, 4, false);
        put(fmt, f.channels * f.bits / 8, 2, false);
        put(fmt, f.bits, 2, false);
        if (f.kind == Fixture::extensible) {
            // The extension length covers what follows it: 2 + 4 + 16 = 22 bytes.
            put(fmt, 22, 2, false);
            put(fmt, f.bits, 2, false);
            put(fmt, 0, 4, false);
            const std::uint8_t pcmGUID[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
            fmt.insert(fmt.end(), pcmGUID, pcmGUID + 16);
        }
        chunk(chunks, "fmt ", fmt, false);
        chunk(chunks, "LIST", ByteList(5, 'x'), false); // an odd chunk before the data
        chunk(chunks, "data", samples(frames, f.channels, f.bits, false, f.bits == 8), false);
        return form("RIFF", "WAVE", chunks, false);
    }
    const bool sowt = f.kind == Fixture::aifcSowt;
    ByteList comm;
    put(comm, f.channels, 2, true);
    put(comm, frames, 4, true);
    put(comm, f.bits, 2, true);
    const auto rateBytes = extended(rate);
    comm.insert(comm.end(), rateBytes.begin(), rateBytes.end());
    // AIFC adds the compression type and an empty name, padded to an even length, to the common
    // chunk.
    if (sowt) comm.insert(comm.end(), {'s', 'o', 'w', 't', 0, 0});
    chunk(chunks, "COMM", comm, true);
    // The samples of a sound chunk follow two 4-byte fields, offset and block size, both zero
    // here.
    ByteList ssnd(8, 0);
    // With sowt the samples alone are little-endian; the chunk lengths and header fields around
    // them stay big-endian. AIFF's 8-bit samples are signed, unlike WAV's.
    const auto data = samples(frames, f.channels, f.bits, !sowt, false);
    ssnd.insert(ssnd.end(), data.begin(), data.end());
    chunk(chunks, "SSND", ssnd, true);
    return form("FORM", sowt ? "AIFC" : "AIFF", chunks, true);
}

struct Decoded {
    SF_INFO info{};
    std::vector<int> values;
};

Decoded decode(const fs::path& file) {
    Decoded d;
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &d.info);
    // A file that does not open gives no values and no exception, so two failed decodes would have
    // equal values; the frame count check in the test is what exposes that.
    if (!sf) return d;
    d.values.resize(static_cast<std::size_t>(d.info.frames * d.info.channels));
    sf_readf_int(sf, d.values.data(), d.info.frames);
    sf_close(sf);
    return d;
}

void write(const fs::path& path, const ByteList& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

TEST(PCMFileCutter, CutsEqualFFmpegsSampleForSample) {
    KADRO_REQUIRE_TOOLS("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    const kadro::testing::ScratchFolder dir;
    const FFmpegRunner ffmpeg("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    constexpr int frames = 9000;
    constexpr std::uint32_t rate = 48000;
    const Fixture fixtures[] = {{"wav 24-bit mono", 1, 24, Fixture::wav},
                                {"wav 16-bit stereo", 2, 16, Fixture::wav},
                                {"wav 8-bit mono", 1, 8, Fixture::wav},
                                {"wav 32-bit 5.1", 6, 32, Fixture::wav},
                                {"extensible 24-bit stereo", 2, 24, Fixture::extensible},
                                {"aiff 16-bit stereo", 2, 16, Fixture::aiff},
                                {"aiff 24-bit mono", 1, 24, Fixture::aiff},
                                {"aiff 8-bit mono", 1, 8, Fixture::aiff},
                                {"aifc sowt 16-bit stereo", 2, 16, Fixture::aifcSowt}};
    // Ranges are half-open. They cover an inner stretch, a single frame, an end 500 frames past
    // the data and an end exactly on it.
    const std::pair<std::int64_t, std::int64_t> ranges[] = {{1001, 5003}, {0, 1}, {8900, 9500}, {7, 9000}};
    for (const auto& f : fixtures) {
        const auto input = dir / (std::string(f.what) + (f.kind >= Fixture::aiff ? ".aif" : ".wav"));
        write(input, fileBytes(f, frames, rate));
        const auto layout = PCMFileCutter::probe(input);
        ASSERT_TRUE(layout) << f.what;
        EXPECT_EQ(layout->frameCount, frames) << f.what;
        for (const auto& [start, end] : ranges) {
            const auto where = std::string(f.what) + " [" + std::to_string(start) + ", " + std::to_string(end) + ")";
            const auto ours = dir / "ours.wav", theirs = dir / "theirs.wav";
            PCMFileCutter::cut(input, *layout, ours, start, end);
            morvane::testing::awaitResult(ffmpeg.trimAudio(input, theirs, start, end));
            const auto a = decode(ours), b = decode(theirs);
            // An end past the data is clamped: [8900, 9500) of 9000 frames gives 100 frames.
            EXPECT_EQ(a.info.frames, std::min<std::int64_t>(end, frames) - start) << where;
            EXPECT_EQ(a.info.channels, f.channels) << where;
            EXPECT_EQ(a.info.samplerate, int(rate)) << where;
            EXPECT_EQ(a.values, b.values) << where;
            // Our header, at the source's own depth.
            std::ifstream in(ours, std::ios::binary);
            // Extensible, AIFF and AIFC sources must also come out with this plain 44-byte header.
            // For 16-bit stereo, [1001, 5003) is 4002 frames, so the header is built for 16008
            // data bytes.
            std::array<std::uint8_t, 44> head{};
            in.read(reinterpret_cast<char*>(head.data()), 44);
            EXPECT_EQ(head, WAVWriter::header(std::uint32_t(a.info.frames * f.channels * f.bits / 8), rate,
                                              std::uint16_t(f.bits), std::uint16_t(f.channels)))
                << where;
        }
    }
}

// Recorders' and editors' WAVs (all 24-bit): ffmpeg's 24-bit output holds the very bytes we write.
TEST(PCMFileCutter, CorpusCutsHoldFFmpegsBytes) {
    KADRO_REQUIRE_CORPUS(corpus);
    KADRO_REQUIRE_TOOLS("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    const kadro::testing::ScratchFolder dir;
    const FFmpegRunner ffmpeg("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    const auto files = kadro::testing::corpusFiles(corpus / "wav", ".wav");
    ASSERT_FALSE(files.empty());
    for (const auto& input : files) {
        const auto layout = PCMFileCutter::probe(input);
        ASSERT_TRUE(layout) << input;
        const auto n = layout->frameCount;
        // More than 100 frames keeps the ranges below non-empty and starting inside the data: 101
        // frames give [0, 50), [34, 67) and [57, 4902).
        ASSERT_GT(n, 100) << input;
        // From the start (how linked files are cut), inside, and running past the data.
        const std::pair<std::int64_t, std::int64_t> ranges[] = {{0, n / 2}, {n / 3 + 1, 2 * n / 3}, {n / 2 + 7, n + 4801}};
        for (const auto& [start, end] : ranges) {
            const auto where = input.filename().string() + " [" + std::to_string(start) + ", " + std::to_string(end) + ")";
            const auto ours = dir / "ours.wav", theirs = dir / "theirs.wav";
            PCMFileCutter::cut(input, *layout, ours, start, end);
            morvane::testing::awaitResult(ffmpeg.trimAudio(input, theirs, start, end));
            const auto cut = morvane::testing::wavSamplesAndFormat(ours);
            // The size is checked against the probed layout as well, so two outputs that are short
            // in the same way cannot pass as a match.
            EXPECT_EQ(cut.size(), 14 + std::size_t((std::min(end, n) - start) * layout->frameBytes())) << where;
            EXPECT_TRUE(cut == morvane::testing::wavSamplesAndFormat(theirs)) << where;
        }
    }
}

TEST(PCMFileCutter, EdgesOfTheRangeAndFilesItLeavesAlone) {
    const kadro::testing::ScratchFolder dir;
    const auto input = dir / "a.wav";
    write(input, fileBytes({"wav", 2, 16, Fixture::wav}, 100, 44100));
    const auto layout = *PCMFileCutter::probe(input);

    // A start past the end writes a file without samples; a negative range is refused.
    PCMFileCutter::cut(input, layout, dir / "empty.wav", 150, 200);
    // The header alone, with no sample bytes after it.
    EXPECT_EQ(fs::file_size(dir / "empty.wav"), 44u);
    EXPECT_THROW(PCMFileCutter::cut(input, layout, dir / "bad.wav", -1, 10), std::invalid_argument);
    EXPECT_FALSE(fs::exists(dir / "bad.wav"));

    // A file cut short after it was probed fails the cut and leaves no output.
    fs::resize_file(input, 58 + 40 * 4); // the header and 40 of the 100 frames
    EXPECT_THROW(PCMFileCutter::cut(input, layout, dir / "short.wav", 0, 100), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(dir / "short.wav"));

    // Floating-point, compressed, other containers and damaged headers are ffmpeg's.
    ByteList floatWAV = fileBytes({"wav", 1, 32, Fixture::wav}, 10, 48000);
    // Byte 20 is the low byte of the format tag, after the 12-byte outer header and the 8-byte
    // chunk header. Changing 1 to 3 declares floating-point samples and leaves all else valid.
    floatWAV[20] = 3;
    ByteList ulaw = fileBytes({"aifc", 1, 16, Fixture::aifcSowt}, 10, 48000);
    const ByteList sowt24 = fileBytes({"aifc", 1, 24, Fixture::aifcSowt}, 10, 48000);
    // The first lower-case s in these bytes begins the compression type, since the identifiers
    // before it are in capitals.
    std::copy_n("ulaw", 4, std::find(ulaw.begin(), ulaw.end(), 's'));
    // The 30-byte file ends inside the body of the format chunk, which would run from byte 20 to
    // 36.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, ByteList>>{
             {"float.wav", floatWAV}, {"ulaw.aif", ulaw}, {"sowt24.aif", sowt24}, {"text.wav", ByteList(100, 'x')},
             {"cut.wav", ByteList(floatWAV.begin(), floatWAV.begin() + 30)}}) {
        write(dir / name, bytes);
        EXPECT_FALSE(PCMFileCutter::probe(dir / name)) << name;
    }
    // A file that does not exist gives no layout either, rather than an exception.
    EXPECT_FALSE(PCMFileCutter::probe(dir / "missing.wav"));
}
