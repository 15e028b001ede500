/*
 * Cuts clips out of real audio files with ffmpeg and checks which clips get a file of their own,
 * under what name and with exactly which samples. The tests build clips with clipOf, key them by
 * track and clip index with placed, hand them to trimClips and look the results up in a map under
 * the same keys. A clip that was not cut has no entry in that map, which is how skips and failures
 * show. Index-coded sources give each sample its position as its value, so the values and count of
 * an output tell where the cut fell.
 */
#include "Morvane/Extraction/AAFSessionTrimmer.h"
#include "Morvane/tests/ExtractionTestAudio.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using morvane::AAFSessionTrimmer;
using morvane::FFmpegRunner;
using morvane::TrackClip;
using namespace morvane::testing;

namespace {

FFmpegRunner runner() {
    return FFmpegRunner(ffmpegTool, ffprobeTool, 60s);
}

using Source = AAFSessionTrimmer::Source;

// A clip playing `file` from `offset`; its place is set by `placed`.
Source clipOf(const fs::path& file, std::int64_t offset, std::int64_t length) {
    // The key stays empty until placed fills it. The closing false is the merged flag, which a
    // test sets by hand where it needs it.
    return {{}, file, offset, length, false};
}

// The clips keyed by their place in `tracks`.
std::vector<Source> placed(std::vector<std::vector<Source>> tracks) {
    std::vector<Source> all;
    for (std::size_t t = 0; t < tracks.size(); ++t)
        for (std::size_t c = 0; c < tracks[t].size(); ++c) {
            // The clip is moved out of tracks, so the key must go onto the element now at the end
            // of all. For {{a}, {b, c}} the keys are {0, 0}, {1, 0} and {1, 1}, the same numbers
            // that follow t and c in the output names.
            all.push_back(std::move(tracks[t][c]));
            all.back().key = {std::int64_t(t), std::int64_t(c)};
        }
    return all;
}

} // namespace

TEST(SessionTrimmer, CutsEachClipSampleExactIntoAFileNamedByItsPosition) {
    REQUIRE_FFMPEG();
    ScratchDir dir("trim-cut");
    writeIndexCodedWAV(dir.path / "take1.wav", 200000, 48000);
    writeIndexCodedWAV(dir.path / "take2.wav", 100000, 44100);
    // take1.wav is used on two tracks, so its two cuts would collide if outputs were named by
    // source alone.
    const auto clips =
        placed({{clipOf(dir.path / "take1.wav", 48000, 96000)},
                {clipOf(dir.path / "take1.wav", 10, 5), clipOf(dir.path / "take2.wav", 66150, 1000)}});

    const auto trimmed = awaitResult(AAFSessionTrimmer::trimClips(clips, 44100, dir.path, runner()));

    // first and count are in samples of the source file. 48000 * 48000 / 44100 = 52244.9 becomes
    // 52245, while 10 and 5 scale to 10.9 and 5.4 and become 11 and 5, so offset and length are
    // each rounded to the nearest sample. take2.wav already runs at the session rate and keeps its
    // numbers.
    struct Expected {
        TrackClip key;
        const char* name;
        std::int64_t first, count;
    };
    // take1.wav is at 48000 Hz in a 44100 Hz session: its positions scale to the file's rate.
    for (const auto& [key, name, first, count] :
         {Expected{{0, 0}, "take1_t0c0.wav", 52245, 104490}, Expected{{1, 0}, "take1_t1c0.wav", 11, 5},
          Expected{{1, 1}, "take2_t1c1.wav", 66150, 1000}}) {
        ASSERT_TRUE(trimmed.count(key)) << name;
        EXPECT_EQ(trimmed.at(key), dir.path / name);
        const auto values = readIndexCoded(dir.path / name);
        ASSERT_EQ(std::int64_t(values.size()), count) << name;
        EXPECT_EQ(values.front(), first) << name;
        // For the first clip this is 52245 + 104490 - 1 = 156734. Checked with the count, it shows
        // that both ends of the cut are right.
        EXPECT_EQ(values.back(), first + count - 1) << name;
    }
    EXPECT_EQ(trimmed.size(), 3u);
    EXPECT_EQ(readIndexCoded(dir.path / "take1.wav").size(), 200000u); // the source stays as it was
}

TEST(SessionTrimmer, AtOffsetZeroOnlyFilesMoreThan100SamplesOffAreCut) {
    REQUIRE_FFMPEG();
    ScratchDir dir("trim-probe");
    writeIndexCodedWAV(dir.path / "whole.wav", 96000, 48000);
    struct Case {
        std::int64_t duration;
        bool cut;
    };
    std::vector<Source> clips;
    // The file holds 96000 samples. A difference of exactly 100 (95900) still counts as the whole
    // file, and 101 either way (95899, 96101) asks for a cut.
    const std::vector<Case> cases = {
        {96050, false}, {96101, true}, {95900, false}, {95899, true}, {96000, false}};
    for (const auto& c : cases)
        clips.push_back(clipOf(dir.path / "whole.wav", 0, c.duration));
    // No session rate: the file's own rate is used, never an assumed one.
    const auto trimmed = awaitResult(AAFSessionTrimmer::trimClips(placed({clips}), 0, dir.path, runner()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // All the clips sit on the single track that placed is given, so case i has the key {0,
        // i}.
        const TrackClip key{0, std::int64_t(i)};
        ASSERT_EQ(trimmed.count(key) == 1, cases[i].cut) << cases[i].duration;
        if (!cases[i].cut) continue;
        const auto values = readIndexCoded(trimmed.at(key));
        EXPECT_EQ(values.front(), 0);
        // A cut cannot run past the end of its file: asking for 96101 samples gives 96000, while
        // asking for 95899 gives just that.
        EXPECT_EQ(std::int64_t(values.size()), std::min<std::int64_t>(cases[i].duration, 96000));
    }
}

TEST(SessionTrimmer, IneligibleClipsGetNoCut) {
    REQUIRE_FFMPEG();
    ScratchDir dir("trim-skip");
    const auto file = dir.path / "src.wav";
    writeIndexCodedWAV(file, 20000, 48000);
    writeBytes(dir.path / "notes.wav",
               {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', ' ', 'a', 't', ' ', 'a', 'l', 'l'});
    // This path exists and ends in .wav but is a directory, so checking that the path exists would
    // not be enough to rule it out.
    fs::create_directory(dir.path / "folder.wav");

    auto merged = clipOf(file, 100, 1000);
    merged.merged = true;
    const auto clips = placed({{
        merged,                                     // 0: merged clips hold their own file
        clipOf(file, 100, 1000),                    // 1: cut
        clipOf(file, 100, 0),                       // 2
        clipOf(file, -5, 1000),                     // 3
        clipOf(dir.path / "absent.wav", 100, 1000), // 4
        clipOf(dir.path / "folder.wav", 100, 1000), // 5
        clipOf(dir.path / "notes.wav", 100, 1000),  // 6: no rate can be read
        clipOf(file, std::numeric_limits<std::int64_t>::max() - 10, 1000), // 7: its end overflows
    }});
    const auto trimmed = awaitResult(AAFSessionTrimmer::trimClips(clips, 48000, dir.path, runner()));
    // Only clip 1 may have an entry. The size is asserted first, so that begin() below points at a
    // real element.
    ASSERT_EQ(trimmed.size(), 1u);
    EXPECT_EQ(trimmed.begin()->first, (TrackClip{0, 1}));
}

TEST(SessionTrimmer, AFailedCutLeavesOnlyThatClipUntrimmedAndNoFile) {
    REQUIRE_FFMPEG();
    ScratchDir dir("trim-fail");
    writeIndexCodedWAV(dir.path / "good.wav", 10000, 48000);
    // A readable header over a codec ffmpeg does not know.
    writeBytes(dir.path / "odd.wav",
               riff({{"fmt ", fmtBody(0x3FFF, 1, 48000, 24)}, {"data", indexCodedPCM(0, 10000)}}));
    // The clip that fails comes first and the good one second, so the good clip's entry shows that
    // one failure does not end the batch.
    const auto clips =
        placed({{clipOf(dir.path / "odd.wav", 10, 100), clipOf(dir.path / "good.wav", 10, 100)}});
    const auto trimmed = awaitResult(AAFSessionTrimmer::trimClips(clips, 48000, dir.path, runner()));
    EXPECT_FALSE(trimmed.count({0, 0}));
    // The name the cut would have had must not exist, so a failed run leaves no partial output
    // behind to be taken for a finished clip.
    EXPECT_FALSE(fs::exists(dir.path / "odd_t0c0.wav"));
    EXPECT_TRUE(trimmed.count({0, 1}));
}

TEST(SessionTrimmer, ReadsTheRateOfWAVAndAIFFHeaders) {
    // ffmpeg is not required here, since fileSampleRate is given a path and no runner.
    ScratchDir dir("trim-rate");
    // fmt after another chunk of odd size, which is padded.
    writeBytes(dir.path / "late.wav",
               riff({{"JUNK", {1, 2, 3}}, {"fmt ", fmtBody(1, 2, 96000, 24)}, {"data", {}}}));
    // COMM: 1 channel, 0 frames, 16 bits, 44100 as an 80-bit extended value.
    std::vector<std::uint8_t> form{'F',  'O',  'R',  'M',  0, 0,  0, 30, 'A', 'I', 'F', 'F', 'C', 'O',
                                   'M',  'M',  0,    0,    0, 18, 0, 1,  0,   0,   0,   0,   0,   16,
                                   0x40, 0x0E, 0xAC, 0x44, 0, 0,  0, 0,  0,   0,   0,   0};
    // The content is AIFF under a .wav name, so the format has to be told from the bytes and not
    // from the extension.
    writeBytes(dir.path / "form.wav", form);
    writeBytes(dir.path / "short.wav", {'R', 'I', 'F', 'F'});
    // A well-formed file whose only chunk is data has no rate to give, so the answer is empty and
    // not a default.
    writeBytes(dir.path / "nofmt.wav", riff({{"data", indexCodedPCM(0, 4)}}));
    EXPECT_EQ(AAFSessionTrimmer::fileSampleRate(dir.path / "late.wav"), 96000);
    EXPECT_EQ(AAFSessionTrimmer::fileSampleRate(dir.path / "form.wav"), 44100);
    EXPECT_EQ(AAFSessionTrimmer::fileSampleRate(dir.path / "short.wav"), std::nullopt);
    EXPECT_EQ(AAFSessionTrimmer::fileSampleRate(dir.path / "nofmt.wav"), std::nullopt);
    EXPECT_EQ(AAFSessionTrimmer::fileSampleRate(dir.path / "absent.wav"), std::nullopt);
}

TEST(SessionTrimmer, AnAIFFStreamUnderAWAVNameIsCutAtItsOwnRate) {
    REQUIRE_FFMPEG();
    ScratchDir dir("trim-aiff");
    writeIndexCodedWAV(dir.path / "src.wav", 30000, 22050);
    // Embedded AIFF streams keep their content under a ".wav" name.
    const auto aiff = dir.path / "essence_000_x.wav";
    // "-f aiff" is needed because ffmpeg would otherwise pick the container from the .wav name.
    // The PCM codec keeps the index values intact through the conversion.
    ASSERT_EQ(std::system(("/usr/bin/ffmpeg -loglevel error -y -i '" + (dir.path / "src.wav").string() +
                           "' -c:a pcm_s24be -f aiff '" + aiff.string() + "'")
                              .c_str()),
              0);
    const auto trimmed = awaitResult(
        AAFSessionTrimmer::trimClips(placed({{clipOf(aiff, 2000, 4000)}}), 44100, dir.path, runner()));
    ASSERT_TRUE(trimmed.count({0, 0}));
    const auto values = readIndexCoded(trimmed.at({0, 0}));
    // The clip is given at 44100 Hz and the stream runs at 22050, so offset 2000 and length 4000
    // halve to 1000 and 2000.
    ASSERT_EQ(values.size(), 2000u);
    EXPECT_EQ(values.front(), 1000);
}
