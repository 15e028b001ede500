/*
 * Steps a background prefetcher that decodes timeline clips into one sample ring per lane. The
 * manual clock holds the chain between passes: SetUp waits until it is parked, configure and seek
 * each wait for the pass they trigger, and fillUp advances further passes until the rings are
 * full. The tests then drain interleaved samples and compare them with indexValue, which ties a
 * sample to its source frame, so a wrong offset shows up as a wrong number.
 */
#include "NorviEditorEngine/Core/Audio/Mixing/TrackPrefetcher.h"
#include "NorviEditorEngine/EditorTesting/PlaybackFixtures.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace norvi::editor;
using namespace norvi::editor::playbacktests;
using namespace std::chrono_literals;

TEST(TimelineSampleSource, SegmentsAroundClips) {
    // Clips are given as start, duration and source start in seconds: the first covers 1.0 to 3.0,
    // the second 2.5 to 3.5, and the last has no length.
    const TimelineSampleSource source{{{1.0, 2.0, 0.5}, {2.5, 1.0, 0}, {5.0, 0, 0}}, 48000};
    // A segment states how many frames remain until the next change. Frame 72000 is 1.5 s, half a
    // second into the first clip, so its source time is 0.5 + 0.5 = 1.0 and 144000 − 72000 = 72000
    // frames remain.
    const std::pair<std::int64_t, TimelineSampleSource::Segment> cases[] = {
        {0, TimelineSampleSource::Silence{48000}},
        {47999, TimelineSampleSource::Silence{1}},
        {48000, TimelineSampleSource::Clip{0, 0.5, 96000}},
        {72000, TimelineSampleSource::Clip{0, 1.0, 72000}},
        {143999, TimelineSampleSource::Clip{0, 2.5 - 1.0 / 48000, 1}},
        // The overlapping clip plays on from the matching point once the first one ends.
        {144000, TimelineSampleSource::Clip{1, 0.5, 24000}},
        {168000, TimelineSampleSource::Silence{72000}},
        {240000, TimelineSampleSource::EndOfContent{}}, // a clip of no length is never heard
    };
    for (const auto& [frame, segment] : cases) EXPECT_EQ(source.segment(frame), segment) << frame;
}

namespace {

class TrackPrefetcherTest : public ::testing::Test {
protected:
    static constexpr double rate = 48000;

    // A change is only seen once the chain has parked on its first idle pass.
    void SetUp() override { awaitPass(clock, 0); }

    // The capacity counts samples, not frames: 0.01 s in stereo is 480 frames and 960 samples.
    std::shared_ptr<SampleRingBuffer> ring(double seconds, int channels = 2) {
        return std::make_shared<SampleRingBuffer>(std::int64_t(seconds * rate) * channels);
    }
    void configure(std::vector<Track> tracks, std::vector<std::shared_ptr<SampleRingBuffer>> rings, std::int64_t from = 0) {
        // The count is taken before the call, because the pass may already be over when the wait
        // begins and would then be missed.
        const auto before = clock.sleeps().size();
        prefetcher.configure(std::move(tracks), std::move(rings), from, {});
        awaitPass(clock, before);
    }
    void seek(std::int64_t frame) {
        const auto before = clock.sleeps().size();
        prefetcher.seek(frame, {});
        awaitPass(clock, before);
    }
    // Passes until the rings are full.
    void fillUp() {
        // A 2 ms sleep marks a pass that still had work. The limit of 200 passes keeps a ring that
        // never fills from hanging the test.
        for (int i = 0; i < 200 && clock.sleeps().back() == 2ms; ++i) nextPass(clock);
    }
    static std::vector<float> drain(SampleRingBuffer& ring, std::int64_t samples) {
        std::vector<float> out(static_cast<std::size_t>(samples));
        // A short read fails the expectation and leaves zeros at the end of the result.
        EXPECT_EQ(ring.read(out.data(), samples), samples);
        return out;
    }

    kadro::testing::ScratchFolder folder;
    kadro::ManualClock clock{kadro::ManualClock::Sleeps::waitForAdvance};
    // Declared last and so destroyed first, while the clock it sleeps on and the folder it reads
    // from still exist.
    TrackPrefetcher prefetcher{rate, 2, 4096, clock};
};

} // namespace

TEST_F(TrackPrefetcherTest, SilenceSurroundsAClipThatPlaysFromItsSourceStart) {
    const auto mono = folder.path() / "mono48.wav";
    writeIndexWav(mono, 48000, 1, 144000);
    auto lane = ring(4.0);
    configure({trackOf({clipOf(mono, 1.0, 2.0, 0.5)})}, {lane});
    fillUp();
    const auto out = drain(*lane, 2 * 192000);
    for (std::int64_t f = 0; f < 192000; ++f) {
        // The clip covers frames 48000 to 143999 and starts 0.5 s into its file, so timeline frame
        // 48000 carries source frame 24000 and frame 143999 carries 119999.
        const float expected = f < 48000 || f >= 144000 ? 0.0f : indexValue(24000 + f - 48000);
        ASSERT_EQ(out[std::size_t(2 * f)], expected) << f; // mono feeds both channels
        ASSERT_EQ(out[std::size_t(2 * f + 1)], expected) << f;
    }
}

TEST_F(TrackPrefetcherTest, ASeekLandsOnTheSourceTimeAtEqualAndDifferentRates) {
    const auto stereo48 = folder.path() / "stereo48.wav", stereo44 = folder.path() / "stereo44.wav";
    writeIndexWav(stereo48, 48000, 2, 200000);
    writeIndexWav(stereo44, 44100, 2, 200000);
    auto exact = ring(0.5), converted = ring(0.5);
    configure({trackOf({clipOf(stereo48, 1.0, 3.0, 0.25)}), trackOf({clipOf(stereo44, 1.0, 3.0, 0.25)})},
              {exact, converted});
    seek(96000); // 2 s: one second into both clips
    fillUp();
    const auto a = drain(*exact, 2000), b = drain(*converted, 2000);
    for (std::int64_t f = 0; f < 1000; ++f) {
        // Source time is 0.25 + 1 = 1.25 s, which is frame 60000 at 48 kHz. The right channel is
        // the negated left one, so swapped or merged channels would fail.
        ASSERT_EQ(a[std::size_t(2 * f)], indexValue(60000 + f)) << f;
        ASSERT_EQ(a[std::size_t(2 * f + 1)], -indexValue(60000 + f)) << f;
    }
    // 44.1 kHz in a 48 kHz mix: past the converter's settling the ramp sits at the right source frame.
    for (std::int64_t f = 200; f < 1000; ++f) {
        // At f = 480 this is (1.25 + 0.01) × 44100 = 55566.
        const double sourceFrame = (1.25 + double(f) / 48000) * 44100;
        // Scaling by 2^20 and subtracting 1 turns the ramp sample back into a source frame,
        // allowing half a frame of interpolation error.
        ASSERT_NEAR(b[std::size_t(2 * f)] * double(1 << 20) - 1, sourceFrame, 0.5) << f;
    }
}

TEST_F(TrackPrefetcherTest, AShortOrMissingFileIsSilentAndTheNextClipStartsOnTime) {
    const auto shortFile = folder.path() / "short.wav", next = folder.path() / "next.wav";
    writeIndexWav(shortFile, 48000, 2, 12000); // 0.25 s under a 0.5 s clip
    writeIndexWav(next, 48000, 2, 48000);
    auto lane = ring(2.0);
    configure({trackOf({clipOf(shortFile, 0, 0.5), clipOf(folder.path() / "missing.wav", 0.5, 0.5),
                        clipOf(next, 1.0, 0.5)})},
              {lane});
    fillUp();
    const auto out = drain(*lane, 2 * 96000);
    for (std::int64_t f = 0; f < 96000; ++f) {
        // Four spans follow each other: the short file's 12000 frames, silence for its missing
        // half and for the absent file, the next file from its own frame 0, and silence after the
        // last clip.
        const float expected = f < 12000 ? indexValue(f) : f < 48000 ? 0.0f : f < 72000 ? indexValue(f - 48000) : 0.0f;
        ASSERT_EQ(out[std::size_t(2 * f)], expected) << f;
    }
}

TEST_F(TrackPrefetcherTest, TheFifthFileOfALaneClosesTheFirst) {
    std::vector<TrackClip> clips;
    for (int i = 0; i < 5; ++i) {
        const auto file = folder.path() / ("f" + std::to_string(i) + ".wav");
        writeIndexWav(file, 48000, 1, 4800);
        clips.push_back(clipOf(file, 0.1 * i, 0.1));
    }
    auto lane = ring(1.0);
    configure({trackOf({clips.begin(), clips.begin() + 4})}, {lane});
    fillUp();
    EXPECT_EQ(prefetcher.openFiles(), 4u);
    // The lane now needs five files, yet the count stays at four, so one must have been closed.
    configure({trackOf(clips)}, {lane});
    fillUp();
    EXPECT_EQ(prefetcher.openFiles(), 4u);
}

TEST_F(TrackPrefetcherTest, FilesOpenAcrossAllLanesStayWithinTheLimit) {
    const auto file = folder.path() / "shared.wav";
    writeIndexWav(file, 48000, 1, 4800);
    std::vector<Track> tracks;
    std::vector<std::shared_ptr<SampleRingBuffer>> rings;
    for (int i = 0; i < 300; ++i) {
        tracks.push_back(trackOf({clipOf(file, 0, 0.1)}));
        rings.push_back(ring(0.01));
    }
    // A ring holds 480 of the clip's 4800 frames, so no lane is finished with its file when the
    // count is taken.
    configure(tracks, rings);
    EXPECT_EQ(prefetcher.openFiles(), TrackPrefetcher::filesOpenAtMost);
    // Every lane still got its audio.
    for (const auto& r : rings) {
        float first = 0;
        ASSERT_EQ(r->read(&first, 1), 1);
        ASSERT_EQ(first, indexValue(0));
    }
}

TEST_F(TrackPrefetcherTest, UnchangedLanesKeepTheirAudioAndAChangedOneIsRebuilt) {
    const auto file = folder.path() / "lane.wav";
    writeIndexWav(file, 48000, 1, 96000);
    auto keep = ring(0.1), change = ring(0.1);
    auto kept = trackOf({clipOf(file, 0, 2.0)});
    auto changed = trackOf({clipOf(file, 0, 2.0)});
    configure({kept, changed}, {keep, change});
    fillUp();
    drain(*keep, 2 * 1000);
    drain(*change, 2 * 1000);
    changed.clips[0].sourceStart = 1.0;
    // Frame 1000 is where the drained audio ended. The kept track is passed again with the same
    // value and ring, so its 3800 buffered frames remain valid.
    configure({kept, changed}, {keep, change}, 1000);
    fillUp();
    EXPECT_EQ(drain(*keep, 2)[0], indexValue(1000));        // went on from its buffered audio
    EXPECT_EQ(drain(*change, 2)[0], indexValue(48000 + 1000)); // reset and refilled from the frame
}

TEST_F(TrackPrefetcherTest, PassesBackOffWhileRingsAreFullAndReturnTo2MsWhenConsumed) {
    const auto file = folder.path() / "pace.wav";
    writeIndexWav(file, 48000, 1, 4800);
    auto lane = ring(0.05);
    configure({trackOf({clipOf(file, 0, 0.1)})}, {lane});
    fillUp();
    const auto full = clock.sleeps().size();
    for (int i = 0; i < 9; ++i) nextPass(clock);
    const auto sleeps = clock.sleeps();
    // fillUp stops at the first longer sleep, which sits at index full − 1. With the nine passes
    // after it that makes ten entries, rising by 10 ms from 30 and held at 100.
    const std::vector<kadro::Duration> backoff(sleeps.begin() + long(full) - 1, sleeps.end());
    EXPECT_EQ(backoff, (std::vector<kadro::Duration>{30ms, 40ms, 50ms, 60ms, 70ms, 80ms, 90ms, 100ms, 100ms, 100ms}));
    // The ring holds 2400 of the clip's 4800 frames, so there is still audio to write once 100
    // frames of room appear.
    drain(*lane, 200);
    nextPass(clock);
    EXPECT_EQ(clock.sleeps().back(), 2ms);
}

TEST_F(TrackPrefetcherTest, RingsAreResetOnlyOnceReleased) {
    const auto file = folder.path() / "held.wav";
    writeIndexWav(file, 48000, 1, 48000);
    auto lane = ring(0.1);
    configure({trackOf({clipOf(file, 0, 1.0)})}, {lane});
    fillUp();
    std::atomic<bool> released = false;
    int rearms = 0;
    const auto before = clock.sleeps().size();
    // The first callback says whether the reader has let go of the rings, and the second is called
    // once they are refilled for the new position. Two passes run before the release, and neither
    // may reset the ring.
    prefetcher.seek(24000, {[&] { return released.load(); }, [&] { ++rearms; }, {}});
    awaitPass(clock, before);
    nextPass(clock);
    EXPECT_EQ(rearms, 0);
    EXPECT_EQ(drain(*lane, 2)[0], indexValue(0)) << "a held ring is not touched";
    released = true;
    nextPass(clock);
    EXPECT_EQ(rearms, 1);
    EXPECT_EQ(drain(*lane, 2)[0], indexValue(24000));
}
