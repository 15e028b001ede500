/*
 * Loads corpus waves, generated ramps, an empty file and deliberately broken FLACs, and checks the
 * track model that comes back. Expected values come from outside the loader: ffprobe's figures,
 * sample positions worked out by hand, and a plain scan of separately decoded samples. A recording
 * builder, handed in through the loader's factory, shows how many bins the loader asks to reserve.
 */
#include "NorviEditorEngine/EditorTesting/AudioTools.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "NorviEditorEngine/Core/Audio/AudioFileLoadingError.h"
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"
#include "NorviEditorEngine/Core/Audio/VDSPPyramidBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace norvi::editor;
using namespace norvi::editor::testing;
using kadro::testing::ScratchFolder;
namespace fs = std::filesystem;

namespace {

// Checks every base bin of every channel against a scan of the interleaved samples.
void expectPyramidsMatchSamples(const TrackModel& model, const std::vector<float>& interleaved, std::int64_t binSize) {
    const auto channels = std::size_t(model.channelCount);
    const std::size_t frames = interleaved.size() / channels;
    for (std::size_t c = 0; c < channels; ++c) {
        const PeakPyramid& p = model.pyramids[c];
        // Rounds up so that a partial last bin counts: 1000 frames at 256 give (1000 + 255) / 256
        // = 4. A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_EQ(p.binCount(0), std::int64_t((frames + std::size_t(binSize) - 1) / std::size_t(binSize)));
        for (std::int64_t bin = 0; bin < p.binCount(0); ++bin) {
            float lo = INFINITY, hi = -INFINITY;
            double squares = 0;
            // The last bin may be short: for 1000 frames, bin 3 runs from 768 to 1000, not 1024.
            // As the bin count was rounded up from the frames, the RMS division below has at least
            // one sample.
            const std::size_t first = std::size_t(bin * binSize), last = std::min(frames, first + std::size_t(binSize));
            for (std::size_t i = first; i < last; ++i) {
                const float s = interleaved[i * channels + c];
                lo = std::min(lo, s), hi = std::max(hi, s), squares += double(s) * s;
            }
            ASSERT_NEAR(p.peak(0, bin).min, lo, 1e-6) << "channel " << c << " bin " << bin;
            ASSERT_NEAR(p.peak(0, bin).max, hi, 1e-6) << "channel " << c << " bin " << bin;
            ASSERT_NEAR(p.rms(0, bin), std::sqrt(squares / double(last - first)), 1e-5) << "channel " << c << " bin " << bin;
        }
    }
}

// Returns the kind of the loading error for a test to compare. Exceptions of other types pass
// through; a load that succeeds is recorded as a failure and yields the value-initialised case.
AudioFileLoadingError::Case loadFailure(const ExtAudioFileLoader& loader, const fs::path& file) {
    try {
        loader.loadTrack(file, 256);
    } catch (const AudioFileLoadingError& e) {
        return e.kind();
    }
    ADD_FAILURE() << file << " loaded";
    return {};
}

// A builder that records what the loader asked of it.
struct RecordingBuilder final : PyramidBuilding {
    // Keeps a reference to the caller's list, which therefore has to outlive the builder. The
    // inner builder is made without RMS, whatever the loader was told.
    explicit RecordingBuilder(std::int64_t binSize, std::vector<std::int64_t>& reservations)
        : inner(binSize, false), reservations(reservations) {}
    void append(std::span<const float> samples) override { inner.append(samples); }
    PeakPyramid makePyramid() override { return inner.makePyramid(); }
    // Recorded and not passed on, so even a huge request allocates nothing in the inner builder.
    void reserveCapacity(std::int64_t binCount) override { reservations.push_back(binCount); }
    VDSPPyramidBuilder inner;
    std::vector<std::int64_t>& reservations;
};

// A 1 000-frame stereo ramp: sample n of both channels is n / 1024, exact in 16 bits.
fs::path makeRamp(const ScratchFolder& dir, const std::string& name) {
    const fs::path file = dir / name;
    // Sample n is 32n / 32768, a whole 16-bit step, up to 31968 for n = 999. The source yields
    // 4410 samples, trimmed to 1000. EXPECT is used because an ASSERT cannot return from a
    // function with a result.
    EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", "aevalsrc=exprs=n/1024|n/1024:s=44100:d=0.1", "-af",
                        "atrim=end_sample=1000", "-c:a", name.ends_with(".flac") ? "flac" : name.ends_with(".aiff") ? "pcm_s16be" : "pcm_s16le",
                        file.string()}));
    return file;
}

} // namespace

TEST(ExtAudioFileLoader, DecodesCorpusWavesAsFfprobeSeesThem) {
    KADRO_REQUIRE_CORPUS(corpus);
    REQUIRE_FFMPEG();
    const fs::path wavinfo = corpus / "wav" / "wavinfo";
    const ExtAudioFileLoader loader;
    for (const auto& [path, channels, rate] : std::vector<std::tuple<fs::path, std::int64_t, double>>{
             {wavinfo / "sounddevices" / "A101_3.WAV", 2, 48000},
             {wavinfo / "protools" / "umid.wav", 1, 44100},
             {wavinfo / "nuendo" / "wavinfo Test Project - Audio - 5.1.wav", 6, 48000}}) {
        SCOPED_TRACE(path.string());
        ASSERT_TRUE(fs::exists(path));
        const TrackModel model = loader.loadTrack(path, 256);
        EXPECT_EQ(model.channelCount, channels);
        EXPECT_EQ(model.channelCount, probe(path, "channels"));
        EXPECT_EQ(model.frameCount, probe(path, "duration_ts"));
        EXPECT_EQ(model.sampleRate, rate);
        EXPECT_DOUBLE_EQ(model.duration, double(model.frameCount) / rate);
        ASSERT_EQ(model.pyramids.size(), std::size_t(channels));
        expectPyramidsMatchSamples(model, decodedSamples(path), 256);
    }
}

TEST(ExtAudioFileLoader, DecodesWavAiffAndFlacIntoBinsOfTheBaseSize) {
    REQUIRE_FFMPEG();
    const ScratchFolder dir;
    for (const std::string name : {"ramp.wav", "ramp.aiff", "ramp.flac"}) {
        SCOPED_TRACE(name);
        const fs::path file = makeRamp(dir, name);
        std::vector<std::int64_t> reservations;
        // The RMS flag is true here while the factory's builders leave RMS out, which lets the
        // hasRMS check tell which of the two wins.
        const ExtAudioFileLoader loader(65536, true, [&](std::int64_t binSize) {
            return std::make_unique<RecordingBuilder>(binSize, reservations);
        });
        const TrackModel model = loader.loadTrack(file, 256);
        EXPECT_EQ(model.frameCount, 1000);
        EXPECT_EQ(model.frameCount, probe(file, "duration_ts"));
        EXPECT_EQ(model.channelCount, probe(file, "channels"));
        // One request per channel, each for the 4 bins that 1000 frames need.
        EXPECT_EQ(reservations, (std::vector<std::int64_t>{4, 4}));
        ASSERT_EQ(model.pyramids.size(), 2u);
        for (const PeakPyramid& p : model.pyramids) {
            ASSERT_EQ(p.binCount(0), 4);
            // Bins start at samples 0, 256, 512, 768; the last ends at 999 (232 samples).
            for (std::int64_t bin = 0; bin < 4; ++bin) EXPECT_FLOAT_EQ(p.peak(0, bin).min, float(bin * 256) / 1024);
            EXPECT_FLOAT_EQ(p.peak(0, 2).max, 767.0f / 1024);
            EXPECT_FLOAT_EQ(p.peak(0, 3).max, 999.0f / 1024);
            EXPECT_FALSE(p.hasRMS()) << "the factory's builder decides, not computesRMS";
        }
        // A second load with the default builder, because the recording one has no RMS for the
        // helper to compare.
        expectPyramidsMatchSamples(ExtAudioFileLoader().loadTrack(file, 256), decodedSamples(file), 256);
    }
}

TEST(ExtAudioFileLoader, ShortReadsAndChunkSizes) {
    REQUIRE_FFMPEG();
    const ScratchFolder dir;
    const fs::path file = makeRamp(dir, "ramp.wav");
    const TrackModel whole = ExtAudioFileLoader(65536).loadTrack(file, 100);
    // Reads of 300, 300, 300 and 100 frames, each ending on a bin edge.
    EXPECT_EQ(ExtAudioFileLoader(300).loadTrack(file, 100), whole) << "a short last read is appended like any other";
    // One frame at a time, so each bin has to be gathered over 100 reads.
    EXPECT_EQ(ExtAudioFileLoader(1).loadTrack(file, 100), whole);

    // A chunk of zero frames is accepted: the model still gives the file's length of 1000, while
    // its pyramids stay empty.
    const TrackModel unread = ExtAudioFileLoader(0).loadTrack(file, 100);
    EXPECT_EQ(unread.frameCount, 1000);
    for (const PeakPyramid& p : unread.pyramids) EXPECT_EQ(p.binCount(0), 0);

    // Flag and factory are swapped round from the ramp test: the factory's true beats the flag's
    // false. Without a factory, the flag decides.
    const ExtAudioFileLoader withRMS(65536, false, [](std::int64_t b) { return std::make_unique<VDSPPyramidBuilder>(b, true); });
    EXPECT_TRUE(withRMS.loadTrack(file, 256).pyramids[0].hasRMS());
    EXPECT_FALSE(ExtAudioFileLoader(65536, false).loadTrack(file, 256).pyramids[0].hasRMS());
}

TEST(ExtAudioFileLoader, FileOfLengthZero) {
    REQUIRE_FFMPEG();
    const ScratchFolder dir;
    const fs::path file = dir / "empty.wav";
    // Zero audio frames leave a wave with a stereo format and no samples, which loads without an
    // error.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-frames:a", "0", "-c:a", "pcm_s16le", file.string()}));
    const TrackModel model = ExtAudioFileLoader().loadTrack(file, 256);
    EXPECT_EQ(model.frameCount, 0);
    EXPECT_EQ(model.duration, 0);
    ASSERT_EQ(model.pyramids.size(), 2u);
    for (const PeakPyramid& p : model.pyramids) {
        EXPECT_EQ(p.levelCount(), 1);
        EXPECT_EQ(p.binCount(0), 0);
    }
}

TEST(ExtAudioFileLoader, Failures) {
    REQUIRE_FFMPEG();
    const ScratchFolder dir;
    const ExtAudioFileLoader loader;
    EXPECT_EQ(loadFailure(loader, dir / "missing.wav"), AudioFileLoadingError::Case::couldNotOpen);
    // The content decides, not the extension: text under a .wav name fails like a missing file.
    ScratchFolder::write(dir / "text.wav", "not audio at all");
    EXPECT_EQ(loadFailure(loader, dir / "text.wav"), AudioFileLoadingError::Case::couldNotOpen);

    // A FLAC damaged in the middle: the decoder loses sync part-way through the reads.
    const fs::path flac = dir / "noise.flac";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=3:c=pink:r=48000:a=0.5", "-ac", "1", "-c:a", "flac", flac.string()}));
    auto bytes = fileBytes(flac);
    // The header is left alone so that opening succeeds and the fault turns up while reading. Each
    // byte really changes, as b * 7 + 13 differs from b by 6b + 13, an odd number and so not a
    // multiple of 256. The range fits if the file has at least 8000 bytes.
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4000; ++i) bytes[i] = std::uint8_t(bytes[i] * 7 + 13);
    writeFileBytes(dir / "damaged.flac", bytes);
    try {
        loader.loadTrack(dir / "damaged.flac", 256);
        ADD_FAILURE() << "the damaged FLAC loaded";
    } catch (const AudioFileLoadingError& e) {
        EXPECT_EQ(e.kind(), AudioFileLoadingError::Case::readFailed);
        EXPECT_NE(e.status(), 0);
        EXPECT_EQ(e, AudioFileLoadingError::readFailed(e.status()));
    }

    // Bad arguments are refused before any file is opened.
    EXPECT_THROW(loader.loadTrack(dir / "missing.wav", 0), std::invalid_argument);
    EXPECT_THROW(loader.loadTrack(flac, -1), std::invalid_argument);
    EXPECT_THROW(ExtAudioFileLoader(-1), std::invalid_argument);
    EXPECT_THROW(ExtAudioFileLoader(ExtAudioFileLoader::maximumChunkFrames + 1), std::invalid_argument);
}

TEST(ExtAudioFileLoader, HeaderClaimingMoreFramesThanTheFileHolds) {
    REQUIRE_FFMPEG();
    const ScratchFolder dir;
    const fs::path flac = dir / "noise.flac";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=3:c=pink:r=48000:a=0.5", "-ac", "1", "-c:a", "flac", flac.string()}));
    // The stream-info block's 36-bit sample count (bytes 18 ... 25, low bits) forged to its largest value.
    auto bytes = fileBytes(flac);
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "fLaC");
    // The high half of byte 21 belongs to the sample format and is kept; its low 4 bits and the 32
    // bits of bytes 22 to 25 make up the count, now 2^36 - 1.
    bytes[21] |= 0x0F;
    for (std::size_t i = 22; i < 26; ++i) bytes[i] = 0xFF;
    writeFileBytes(dir / "forged.flac", bytes);

    std::vector<std::int64_t> reservations;
    const ExtAudioFileLoader loader(65536, true, [&](std::int64_t binSize) {
        return std::make_unique<RecordingBuilder>(binSize, reservations);
    });
    const TrackModel model = loader.loadTrack(dir / "forged.flac", 256);
    // The claimed length would need 2^28 bins of 256 frames, so the request is held to the
    // maximum. There is one entry, as the file is mono.
    EXPECT_EQ(reservations, (std::vector<std::int64_t>{ExtAudioFileLoader::maximumReservedBins}));
    // The length comes from the frames really decoded, 3 s at 48000, and not from the header.
    EXPECT_EQ(model.frameCount, 144000);
    EXPECT_DOUBLE_EQ(model.duration, 3.0);
    EXPECT_EQ(model.pyramids[0].binCount(0), (144000 + 255) / 256);
    EXPECT_EQ(ExtAudioFileLoader().loadTrack(dir / "forged.flac", 256), ExtAudioFileLoader().loadTrack(flac, 256));
}
