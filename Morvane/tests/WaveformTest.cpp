/*
 * Tests the path from WAV bytes to drawable waveforms. WAVSampleReader walks the chunks and
 * decodes samples to floats, whole or in blocks; WaveformGenerator mixes them to mono and reduces
 * them to peaks or picked samples, scaled so that the largest magnitude becomes 1. Most inputs are
 * built in memory or in a scratch folder with values small enough to check by hand. Two tests run
 * FFmpeg, one to compare decoded samples and one to convert raw PCM.
 */
#include "Morvane/Extraction/WAVSampleReader.h"
#include "Morvane/Extraction/WaveformGenerator.h"
#include "KadroShared/Testing/ChildProcess.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "Morvane/tests/ExtractionTestAudio.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using morvane::ExtractionError;
using morvane::WAVSampleReader;
using morvane::WaveformGenerator;
using namespace morvane::testing;

namespace {

// The cast through int16 gives negative values their two's complement form: -32768 becomes 0x8000,
// stored as 00 80.
std::vector<std::uint8_t> pcm16(std::initializer_list<int> values) {
    std::vector<std::uint8_t> data;
    for (const int v : values) kadro::appendUIntLE(data, std::uint16_t(std::int16_t(v)), 2);
    return data;
}

std::vector<std::uint8_t> floats(std::initializer_list<float> values) {
    std::vector<std::uint8_t> data;
    for (float v : values) {
        std::uint32_t raw;
        // Copies the bit pattern, since a cast would convert the number; 0.25f is 0x3E800000,
        // stored as 00 00 80 3E.
        std::memcpy(&raw, &v, 4);
        kadro::appendUIntLE(data, raw, 4);
    }
    return data;
}

// Returns the error so that a test can compare its kind or text. The path given to the reader is
// only a label that comes back in the message; no such file is opened.
ExtractionError readError(const std::vector<std::uint8_t>& bytes) {
    try {
        WAVSampleReader(bytes, "/x.wav");
    } catch (const ExtractionError& error) {
        return error;
    }
    // Reached only when nothing was thrown; the exception then fails the calling test.
    throw std::runtime_error("read succeeded");
}

// At the default rate of 10 a sample's index is its time in tenths of a second. The file name is
// fixed, so a second call in the same folder replaces the first file.
fs::path monoFile(const ScratchDir& dir, std::initializer_list<int> values, std::uint32_t rate = 10) {
    const auto path = dir.path / "mono.wav";
    writeBytes(path, riff({{"fmt ", fmtBody(1, 1, rate, 16)}, {"data", pcm16(values)}}));
    return path;
}

} // namespace

TEST(WAVSampleReader, DecodesEachSampleKind) {
    struct Case {
        int tag, bits;
        std::vector<std::uint8_t> data;
        std::vector<float> expected;
    };
    // Eight-bit samples are unsigned around 128, so 0 becomes (0 - 128) / 128 = -1. Wider integers
    // are signed and divided by 2^(bits - 1): 16384 / 32768 = 0.5. Under tag 0xFFFE the 32-bit row
    // is decoded as float and the 24-bit row as integer.
    const Case cases[] = {
        {1, 8, {128, 0, 255}, {0.0f, -1.0f, 127.0f / 128.0f}},
        {1, 16, pcm16({16384, -32768}), {0.5f, -1.0f}},
        {1, 24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}, {-1.0f, 8388607.0f / 8388608.0f}},
        {1, 32, {0, 0, 0, 0x80, 0, 0, 0, 0x40, 1}, {-1.0f, 0.5f}}, // the partial sample is dropped
        {3, 32, floats({0.25f, -0.75f}), {0.25f, -0.75f}},
        {0xFFFE, 32, floats({0.125f}), {0.125f}},
        {0xFFFE, 24, {0x00, 0x00, 0x40}, {0.5f}},
    };
    for (const auto& c : cases) {
        const WAVSampleReader reader(riff({{"fmt ", fmtBody(c.tag, 1, 44100, c.bits)}, {"data", c.data}}), "/x.wav");
        // Exact comparison works because the divisors are powers of two and these results fit a
        // float without rounding.
        EXPECT_EQ(reader.readAll(), c.expected) << "tag " << c.tag << " bits " << c.bits;
        EXPECT_EQ(reader.sampleRate, 44100u);
    }
}

TEST(WAVSampleReader, ChunkWalkAndRefusals) {
    // data before fmt: the defaults (mono, 48 kHz, 16 bits) apply.
    const WAVSampleReader early(riff({{"data", pcm16({16384, 0})}, {"fmt ", fmtBody(1, 2, 44100, 24)}}), "/x.wav");
    EXPECT_EQ(early.channels, 1);
    EXPECT_EQ(early.sampleRate, 48000u);
    EXPECT_EQ(early.readAll(), (std::vector<float>{0.5f, 0.0f}));
    // An odd-sized chunk is padded before the next one.
    const WAVSampleReader padded(riff({{"LIST", {1, 2, 3}}, {"fmt ", fmtBody(1, 1, 8000, 16)}, {"data", pcm16({-16384})}}),
                                 "/x.wav");
    EXPECT_EQ(padded.readAll(), (std::vector<float>{-0.5f}));
    // An empty data chunk is a valid file with no samples, not an error.
    const WAVSampleReader empty(riff({{"fmt ", fmtBody(1, 1, 8000, 16)}, {"data", {}}, {"pad!", std::vector<std::uint8_t>(20)}}),
                                "/x.wav");
    EXPECT_TRUE(empty.readAll().empty());

    EXPECT_EQ(readError(riff({{"fmt ", fmtBody(3, 1, 8000, 64)}, {"data", std::vector<std::uint8_t>(16)}})).what(),
              std::string("Unsupported WAV format: format 3, 64-bit"));
    // An empty chunk ahead of the data leads to a refusal as not WAV, even though a data chunk
    // follows it.
    EXPECT_EQ(readError(riff({{"fmt ", fmtBody(1, 1, 8000, 16)}, {"JUNK", {}}, {"data", pcm16({1, 2, 3, 4, 5, 6, 7})}})),
              ExtractionError::notWAV("/x.wav"));
    // Zero channels is refused with a different error from an unsupported format.
    EXPECT_EQ(readError(riff({{"fmt ", fmtBody(1, 0, 8000, 16)}, {"data", pcm16({1, 2, 3, 4, 5, 6, 7})}})).what(),
              std::string("Failed to open audio file: /x.wav"));
    EXPECT_EQ(readError(std::vector<std::uint8_t>(60, 'A')).kind(), ExtractionError::Case::notWAV);
    // A file that cannot be opened raises the filesystem's own error, so callers have to expect it
    // beside ExtractionError.
    EXPECT_THROW(WAVSampleReader(fs::path("/nonexistent/x.wav")), fs::filesystem_error);
}

TEST(WAVSampleReader, ReadsRangesInBlocksFromTheFile) {
    ScratchDir dir("wave");
    // Stereo, two and a half blocks; left is the frame number (mod 30000), right its negation.
    const std::size_t frames = 2 * WAVSampleReader::blockFrames + WAVSampleReader::blockFrames / 2;
    // The remainder keeps values within 29999 either way, inside the 16-bit range, and lets a
    // misplaced frame show as a wrong value.
    auto value = [](std::size_t frame, int channel) { return int(frame % 30000) * (channel ? -1 : 1); };
    std::vector<std::uint8_t> data;
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < 2; ++c) kadro::appendUIntLE(data, std::uint16_t(std::int16_t(value(f, c))), 2);
    auto bytes = riff({{"fmt ", fmtBody(1, 2, 8000, 16)}, {"data", data}});
    // Byte 43 is the top byte of the data size: 12 bytes of RIFF head, 24 of fmt chunk, 4 of ID,
    // then the size at 40 to 43. The frame count must therefore come from the real file length.
    bytes[43] = 0x7F; // the data chunk says more than the file holds
    const auto path = dir.path / "long.wav";
    writeBytes(path, bytes);
    const WAVSampleReader reader(path);
    ASSERT_EQ(reader.frameCount(), frames);

    const std::uint64_t first = WAVSampleReader::blockFrames - 3, count = WAVSampleReader::blockFrames + 10;
    // Counts frames, while a block holds floats; with two channels each step of the inner loop
    // moves two floats and one frame.
    std::size_t blocks = 0, at = first;
    reader.forEachBlock(first, count, [&](std::span<const float> block) {
        ++blocks;
        EXPECT_LE(block.size(), 2 * WAVSampleReader::blockFrames);
        for (std::size_t i = 0; i < block.size(); i += 2, ++at) {
            // A failed ASSERT returns from this lambda only, so the remaining blocks are still
            // delivered.
            ASSERT_EQ(block[i], float(value(at, 0)) / 32768.0f) << at;
            ASSERT_EQ(block[i + 1], float(value(at, 1)) / 32768.0f) << at;
        }
    });
    // Blocks are counted from the start of the range: one full block and one of 10 frames. Cut at
    // multiples of the block size from the start of the file, the same range would take three.
    EXPECT_EQ(blocks, 2u);
    EXPECT_EQ(at, first + count);
    // Ranges past the end are cut to the file.
    EXPECT_EQ(reader.read(frames - 2, 100).size(), 4u);
    EXPECT_TRUE(reader.read(frames, 1).empty());
    // The mono mix of the channels cancels out in every block.
    const auto peaks = WaveformGenerator::peaks(path, 3);
    EXPECT_EQ(peaks.waveform, (std::vector<WaveformGenerator::Peak>(3, {0.0f, 0.0f})));
}

namespace {

// Runs a tool to its end with its standard output in `output`; whether it exited with 0.
bool ran(const std::string& tool, std::vector<std::string> arguments, const fs::path& output) {
    kadro::testing::ChildProcess child(tool, std::move(arguments), {output, output.string() + ".err"});
    // A tool that does not start gives false without waiting; one that does has 60 seconds.
    return child.started() && child.exitStatus(60s) == 0;
}

// The bytes are taken as they lie, which matches FFmpeg's f32le output on a little-endian machine.
// Bytes left over after the last whole float are dropped.
std::vector<float> floatsIn(const std::vector<std::uint8_t>& bytes) {
    std::vector<float> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

} // namespace

// Files that ffmpeg writes (extensible wherever it chooses that layout: above 16 bits or 2 channels),
// and the same samples behind a plain 16-byte fmt chunk, read as ffprobe and ffmpeg read the first.
TEST(WAVSampleReader, ReadsWhatFFmpegWritesAsFFmpegReadsIt) {
    REQUIRE_FFMPEG();
    ScratchDir dir("wave-formats");
    struct Format {
        const char* codec;
        int bits, plainTag;
    };
    // Tag 1 is integer PCM and 3 is float, used for the plain copy's fmt chunk.
    const Format formats[] = {{"pcm_s16le", 16, 1}, {"pcm_s24le", 24, 1}, {"pcm_s32le", 32, 1}, {"pcm_f32le", 32, 3}};
    for (const auto& format : formats) {
        for (const int channels : {1, 2, 6, 8}) {
            const std::string name = std::string(format.codec) + "-" + std::to_string(channels);
            SCOPED_TRACE(name);
            // Each channel its own tone, near full scale, so a sample read in the wrong coding shows.
            std::string tones;
            // FFmpeg separates channel expressions with a bar. Channel c sounds at 220 * (c + 1)
            // Hz, so swapped channels show up as wrong samples.
            for (int c = 0; c < channels; ++c)
                tones += (c ? "|" : "") + std::string("0.9*sin(2*PI*t*") + std::to_string(220 * (c + 1)) + ")";
            const auto written = dir.path / (name + ".wav");
            ASSERT_TRUE(ran(ffmpegTool,
                            {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "aevalsrc=" + tones + ":s=48000:d=0.05",
                             "-c:a", format.codec, "-y", written.string()},
                            dir.path / "gen.out"));
            const auto file = readAll(written);
            const auto data = riffChunk(file, "data");
            const auto plain = dir.path / (name + "-plain.wav");
            writeBytes(plain, riff({{"fmt ", fmtBody(format.plainTag, channels, 48000, format.bits)}, {"data", data}}));
            const bool extensible = kadro::loadU16LE(riffChunk(file, "fmt ").data()) == 0xFFFE;
            // Confirms that the run covers both layouts: 16-bit files with one or two channels
            // have a plain header, the others an extensible one.
            EXPECT_EQ(extensible, format.bits > 16 || channels > 2);

            const auto probed = dir.path / "probe.out";
            ASSERT_TRUE(ran(ffprobeTool,
                            {"-v", "error", "-show_entries", "stream=channels,sample_rate", "-of", "csv=p=0",
                             written.string()},
                            probed));
            const auto probeBytes = readAll(probed);
            std::istringstream fields(std::string(probeBytes.begin(), probeBytes.end()));
            std::uint32_t rate = 0;
            int probedChannels = 0;
            char comma = 0;
            // ffprobe prints fields in its own order, not the requested one: the rate comes first,
            // as in "48000,2".
            fields >> rate >> comma >> probedChannels;
            const auto decoded = dir.path / "decoded.f32";
            ASSERT_TRUE(ran(ffmpegTool,
                            {"-nostdin", "-v", "error", "-i", written.string(), "-f", "f32le", "-c:a", "pcm_f32le",
                             "-y", decoded.string()},
                            dir.path / "decode.out"));
            const auto expected = floatsIn(readAll(decoded));

            for (const auto& path : {written, plain}) {
                SCOPED_TRACE(path.filename().string());
                const WAVSampleReader reader(path);
                EXPECT_EQ(reader.sampleRate, rate);
                EXPECT_EQ(reader.channels, probedChannels);
                const auto samples = reader.readAll();
                // Must hold before the loop, which indexes both lists by the same position.
                ASSERT_EQ(samples.size(), expected.size());
                // Mismatches are counted so that a wrong decoding gives one failure and not
                // thousands. The tolerance of 1e-6 is far below one 16-bit step, 1 / 32768 or
                // about 3e-5, so being off by one there is caught.
                std::size_t wrong = 0;
                for (std::size_t i = 0; i < samples.size(); ++i)
                    if (std::abs(samples[i] - expected[i]) > 1e-6f) ++wrong;
                EXPECT_EQ(wrong, 0u) << "of " << samples.size();
            }
        }
    }
}

TEST(WaveformGenerator, StereoMixesToMono) {
    ScratchDir dir("wave");
    const auto path = dir.path / "stereo.wav";
    writeBytes(path, riff({{"fmt ", fmtBody(1, 2, 10, 16)}, {"data", pcm16({16384, -16384, 8192, 24576})}}));
    const WAVSampleReader reader(path);
    // Each frame is averaged: (0.5 - 0.5) / 2 = 0 and (0.25 + 0.75) / 2 = 0.5. Leaving out both
    // times takes the whole file.
    EXPECT_EQ(WaveformGenerator::monoSlice(reader, {}, {}), (std::vector<float>{0.0f, 0.5f}));
}

TEST(WaveformGenerator, PeaksOverBlocks) {
    ScratchDir dir("wave");
    // 10 samples, 3 peaks: blocks 0-2, 3-5, 6-8; the tenth (the largest) is never looked at.
    const auto ten = monoFile(dir, {100, -200, 50, 400, 0, 0, -800, 10, 20, 30000});
    const auto peaks = WaveformGenerator::peaks(ten, 3);
    ASSERT_EQ(peaks.numPoints, 3);
    EXPECT_EQ(peaks.sampleRate, 10u);
    // Values are divided by 800, the largest magnitude inside the three blocks: -200 / 800 = -0.25
    // and 20 / 800 = 0.025. Had the tenth sample counted, the divisor would be 30000.
    const float expected[3][2] = {{-0.25f, 0.125f}, {0.0f, 0.5f}, {-1.0f, 0.025f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(peaks.waveform[i].min, expected[i][0]);
        EXPECT_FLOAT_EQ(peaks.waveform[i].max, expected[i][1]);
    }

    // Asking for more points than there are samples gives one point a sample, each with equal
    // minimum and maximum.
    const auto two = WaveformGenerator::peaks(monoFile(dir, {-400, 200}), 5);
    ASSERT_EQ(two.numPoints, 2);
    EXPECT_EQ(two.waveform[0], (WaveformGenerator::Peak{-1.0f, -1.0f}));
    EXPECT_EQ(two.waveform[1], (WaveformGenerator::Peak{0.5f, 0.5f}));

    // Silence has a largest magnitude of 0, so scaling must not divide by it; the peaks stay 0
    // instead of becoming NaN.
    const auto silent = WaveformGenerator::peaks(monoFile(dir, {0, 0, 0, 0}), 2);
    EXPECT_EQ(silent.waveform, (std::vector<WaveformGenerator::Peak>{{0, 0}, {0, 0}}));
}

TEST(WaveformGenerator, TimeRangesUseTheFileRate) {
    ScratchDir dir("wave");
    // 10 Hz: 0.3 s to 0.6 s is samples 3, 4, 5.
    const auto file = monoFile(dir, {0, 0, 0, 100, -400, 200, 0, 0, 0, 0});
    const auto part = WaveformGenerator::peaks(file, 1, 0.3, 0.6);
    // The range holds 100, -400 and 200; divided by 400 the extremes are -1 and 0.5.
    EXPECT_EQ(part.waveform, (std::vector<WaveformGenerator::Peak>{{-1.0f, 0.5f}}));
    // A start after the end of this one-second file, or an end before the start, gives zero points
    // and no error.
    EXPECT_EQ(WaveformGenerator::peaks(file, 4, 5.0).numPoints, 0);
    EXPECT_EQ(WaveformGenerator::peaks(file, 4, 0.6, 0.3).numPoints, 0);
}

TEST(WaveformGenerator, WaveformPicksSamples) {
    ScratchDir dir("wave");
    // These paths cannot be run, so a result shows that a WAV file is read without FFmpeg.
    const morvane::FFmpegRunner unused("/nonexistent/ffmpeg", "/nonexistent/ffprobe");
    // 4 samples, 4 values: positions 0, 0, 1, 2.
    const auto wave =
        awaitResult(WaveformGenerator::waveform(monoFile(dir, {1000, 2000, -4000, 8000}), 4, {}, {}, unused));
    // The picked samples are 1000, 1000, 2000 and -4000. The scale comes from them alone: 4000,
    // not the 8000 that was never picked.
    EXPECT_EQ(wave.wave, (std::vector<float>{0.25f, 0.25f, 0.5f, -1.0f}));
    EXPECT_EQ(wave.numPoints, 4);
    EXPECT_EQ(awaitResult(WaveformGenerator::waveform(monoFile(dir, {1}), 0, {}, {}, unused)).numPoints, 0);
}

TEST(WaveformGenerator, RawPCMIsConvertedByFFmpegAndTheCopyRemoved) {
    REQUIRE_FFMPEG();
    ScratchDir dir("wave-raw");
    // A full-scale square of 4800 samples: +half, -full, repeated.
    std::vector<std::uint8_t> raw;
    // In 24 bits 0x400000 is +0.5 and 0x800000 is -1. At 48000 Hz the samples last a tenth of a
    // second.
    for (int i = 0; i < 4800; ++i) kadro::appendUIntLE(raw, i % 2 ? 0x800000 : 0x400000, 3);
    writeBytes(dir.path / "take.RAW", raw);
    const morvane::FFmpegRunner runner("/usr/bin/ffmpeg", "/usr/bin/ffprobe", 60s);
    // The copy goes to the temporary folder: a private one, so other processes' files are not seen.
    const auto scratchRoot = dir.path / "tmp";
    fs::create_directory(scratchRoot);
    // The lambda limits how long TMPDIR is changed. Waiting for the result inside it keeps the
    // setting in force until the conversion has finished.
    const auto wave = [&] {
        kadro::testing::ScopedEnvironment tmp("TMPDIR", scratchRoot.c_str());
        return awaitResult(WaveformGenerator::waveform(dir.path / "take.RAW", 3, {}, {}, runner));
    }();
    EXPECT_EQ(wave.sampleRate, 48000u);
    ASSERT_EQ(wave.numPoints, 3);
    // The wave has only these two levels, so a wrong sample width, sign or byte order would yield
    // other values.
    for (float value : wave.wave) EXPECT_TRUE(value == 0.5f || value == -1.0f) << value;
    // rfind with position 0 returns 0 only if the name starts with the prefix, so any converted
    // copy left behind fails here.
    for (const auto& entry : fs::directory_iterator(scratchRoot))
        EXPECT_NE(entry.path().filename().string().rfind("morvane-raw-", 0), 0u) << entry.path();
}
