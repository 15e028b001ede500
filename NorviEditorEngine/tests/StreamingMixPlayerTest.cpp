/*
 * Drives the mix player by hand from both sides: the test pulls audio from a null output and steps
 * a manual clock so that the prefetcher makes its passes on demand. A typical test sets tracks,
 * plays, lets passes fill the rings, then compares rendered frames with a file whose samples
 * encode their own frame number, so a gap or a wrong position shows up as an unequal value. When
 * tracks, position or rate change during playback, renders must first let the old rings go before
 * the new audio is checked.
 */
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"
#include "NorviEditorEngine/Core/Audio/Output/NullOutputBackend.h"
#include "NorviEditorEngine/EditorTesting/PlaybackFixtures.h"

#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace norvi::editor;
using namespace norvi::editor::playbacktests;

namespace {

// The player over the null output; the test renders as the audio thread would and lets the prefetcher
// make its passes on the manual clock.
class StreamingMixPlayerTest : public ::testing::Test {
protected:
    // The file is 96000 stereo frames at 48 kHz, so 2 s long. The wait lets the prefetcher of the
    // player built with the fixture go idle before a test counts sleeps of its own.
    void SetUp() override {
        file = folder.path() / "stereo48.wav";
        writeIndexWav(file, 48000, 2, 96000);
        awaitPass(clock, 0);
    }
    void make(MixerConfiguration configuration) {
        // The old player goes first and the sleeps are counted after that, so the wait below looks
        // for a sleep made since the old player was destroyed.
        player.reset();
        const auto before = clock.sleeps().size();
        player = std::make_unique<StreamingMixPlayer>(configuration, out, clock);
        awaitPass(clock, before); // the new prefetcher's first idle pass
    }
    void setTracks(const std::vector<Track>& tracks) {
        // The count is taken before the call: a pass that finishes before the wait begins is still
        // noticed.
        const auto before = clock.sleeps().size();
        player->setTracks(tracks);
        awaitPass(clock, before);
    }
    void seek(double time) {
        const auto before = clock.sleeps().size();
        player->seek(time);
        awaitPass(clock, before);
    }
    // Passes to fill the rings.
    void prime(int passes = 12) {
        for (int i = 0; i < passes; ++i) nextPass(clock);
    }
    // Valid only while the output runs at 48 kHz; the rate change test works out its positions
    // itself.
    std::int64_t frame() const { return std::llround(player->currentTime() * 48000); }
    // Channel 0 of an interleaved stereo render.
    static float left(const std::vector<float>& samples, std::int64_t k) { return samples[std::size_t(2 * k)]; }

    kadro::testing::ScratchFolder folder;
    std::filesystem::path file;
    // The player holds on to the clock and the output, so both are declared before it: they are
    // built earlier and destroyed later.
    kadro::ManualClock clock{kadro::ManualClock::Sleeps::waitForAdvance};
    NullOutputBackend out;
    std::unique_ptr<StreamingMixPlayer> player =
        std::make_unique<StreamingMixPlayer>(MixerConfiguration::defaultConfiguration(), out, clock);
};

} // namespace

TEST_F(StreamingMixPlayerTest, SilentAndStillBeforeTracksThenAdvancingOverEmptyLanes) {
    player->play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(out.streamRate(), 48000);
    EXPECT_EQ(out.render(512), std::vector<float>(1024, 0.0f));
    EXPECT_EQ(player->currentTime(), 0);

    setTracks({});
    out.render(64); // lets go of the rings
    prime(1);
    EXPECT_EQ(out.render(512), std::vector<float>(1024, 0.0f));
    EXPECT_EQ(player->currentTime(), 0); // the content ends at 0
}

TEST_F(StreamingMixPlayerTest, PauseAndPlayRampOver5MsAndContinueWithoutAGap) {
    setTracks({trackOf({clipOf(file, 0, 2.0)})});
    player->play();
    prime();
    const auto in = out.render(240); // 5 ms at 48 kHz: the whole ramp
    // The gain climbs as k / 240, so frame 0 is silent, frame 120 is at half level and full level
    // is first reached at frame 240, where the next render starts.
    for (std::int64_t k = 0; k < 240; ++k) ASSERT_NEAR(left(in, k), indexValue(k) * float(k) / 240, 1e-9) << k;
    const auto steady = out.render(240);
    for (std::int64_t k = 0; k < 240; ++k) ASSERT_EQ(left(steady, k), indexValue(240 + k)) << k;

    player->pause();
    EXPECT_FALSE(player->isPlaying());
    const auto outRamp = out.render(240);
    for (std::int64_t k = 0; k < 240; ++k)
        ASSERT_NEAR(left(outRamp, k), indexValue(480 + k) * (1 - float(k) / 240), 1e-9) << k;
    // The ramp out still consumes audio: 240 ramped in, 240 steady and 240 ramped out put the
    // playhead at 720, which is where play must pick up again.
    EXPECT_EQ(frame(), 720);
    EXPECT_EQ(out.render(240), std::vector<float>(480, 0.0f));
    EXPECT_EQ(frame(), 720) << "an idle output does not move the playhead";

    player->play();
    const auto again = out.render(240);
    for (std::int64_t k = 0; k < 240; ++k)
        ASSERT_NEAR(left(again, k), indexValue(720 + k) * float(k) / 240, 1e-9) << k;
    EXPECT_EQ(left(out.render(1), 0), indexValue(960));
}

TEST_F(StreamingMixPlayerTest, LanesBeyondTheCeilingAreSilentAndTheirGainsIgnored) {
    make({0, 2, 0.1, 4096, 512});
    kadro::testing::LogCapture logs;
    // 511 empty lanes put the first clip on lane 512, the last one allowed, and the second on lane
    // 513, just past the ceiling.
    std::vector<Track> tracks(511, trackOf({}));
    tracks.push_back(trackOf({clipOf(file, 0, 2.0)}));
    tracks.push_back(trackOf({clipOf(file, 0, 2.0)}));
    setTracks(tracks);
    player->setGains({{tracks[511].id, 0.5f}, {tracks[512].id, 0.25f}});
    EXPECT_EQ(logs.messages("setTracks", "mix-player"),
              std::vector<std::string>{"setTracks: 513 lanes but maxTracks is 512 — lanes beyond it are silent"});
    player->play();
    prime(4);
    out.render(240);
    const auto mixed = out.render(100);
    // Both lanes play the same file, so the level tells them apart: 0.5 means only lane 512 is
    // heard, while 0.75 would mean that lane 513 was mixed in with its gain.
    for (std::int64_t k = 0; k < 100; ++k) ASSERT_FLOAT_EQ(left(mixed, k), 0.5f * indexValue(240 + k)) << k;

    // The same lanes again keep their audio but return to unity gain.
    const auto before = clock.sleeps().size();
    // Calls the player directly, since here the renders come between the change and the wait: 240
    // frames cover the ramp out and 64 more let go of the old rings.
    player->setTracks(tracks);
    out.render(240);
    out.render(64);
    awaitPass(clock, before);
    nextPass(clock);
    out.render(240);
    // Read after the ramp in has been rendered, so the comparison holds wherever the earlier
    // renders left the playhead.
    const auto at = frame();
    const auto unity = out.render(100);
    for (std::int64_t k = 0; k < 100; ++k) ASSERT_FLOAT_EQ(left(unity, k), indexValue(at + k)) << k;
}

TEST_F(StreamingMixPlayerTest, SeeksClampToTheContent) {
    player->seek(1.0);
    EXPECT_EQ(player->currentTime(), 0) << "no content yet";
    setTracks({trackOf({clipOf(file, 0.5, 1.5)})});
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // The clip starts at 0.5 and lasts 1.5, so the content ends at 2.0. The order matters for the
    // last case: NaN is ignored, and the playhead stays at the 0.75 set just before.
    const std::pair<double, double> cases[] = {{1.25, 1.25}, {-1, 0}, {1e9, 2.0}, {inf, 2.0}, {-inf, 0}, {0.75, 0.75}, {nan, 0.75}};
    for (const auto& [to, landed] : cases) {
        // A NaN seek moves nothing, so it is sent without waiting for a pass.
        if (std::isnan(to)) player->seek(to);
        else seek(to);
        EXPECT_DOUBLE_EQ(player->currentTime(), landed) << to;
    }
}

TEST_F(StreamingMixPlayerTest, RendersLongRequestsInChunksAndAnUnderrunComesBackInStep) {
    make({0, 2, 1.0, 4096, 512});
    setTracks({trackOf({clipOf(file, 0, 2.0)})});
    player->play();
    prime(30);
    const auto longCall = out.render(40000); // more than one chunk, more than the ring holds
    // Samples from the file stay below 0.1, so 0.5 cannot come from the audio itself.
    EXPECT_EQ(std::count(longCall.begin(), longCall.end(), 0.5f), 0) << "every sample written";
    for (std::int64_t k = 16384; k < 32768; ++k) ASSERT_EQ(left(longCall, k), indexValue(k)) << k;
    const auto ringFrames = 65536;
    for (std::int64_t k = ringFrames; k < 40000; ++k) ASSERT_EQ(left(longCall, k), 0.0f) << "underrun " << k;
    EXPECT_EQ(frame(), 40000);

    for (int i = 0; i < 30; ++i) nextPass(clock);
    const auto resumed = out.render(256);
    for (std::int64_t k = 0; k < 256; ++k) ASSERT_EQ(left(resumed, k), indexValue(40000 + k)) << "in step " << k;
}

TEST_F(StreamingMixPlayerTest, RapidSeeksNeverArmEarly) {
    setTracks({trackOf({clipOf(file, 0, 2.0)})});
    player->play();
    prime();
    out.render(240);
    player->seek(0.5);
    out.render(240); // ramps out
    out.render(64);  // lets go of the rings for the first seek
    // The second seek arrives after the rings were let go for the first but before any pass has
    // refilled them, so a refill for 0.5 could be mistaken for one for 1.0.
    player->seek(1.0);
    for (int i = 0; i < 3; ++i) nextPass(clock);
    EXPECT_EQ(out.render(64), std::vector<float>(128, 0.0f)) << "the first seek's rearm must not arm the second";
    for (int i = 0; i < 12; ++i) nextPass(clock);
    out.render(240);
    const auto played = out.render(64);
    // The 64 silent frames above do not move the playhead: the ramp starts at frame 48000 and uses
    // 240, so full level begins at 48240.
    for (std::int64_t k = 0; k < 64; ++k) ASSERT_EQ(left(played, k), indexValue(48000 + 240 + k)) << k;
}

TEST_F(StreamingMixPlayerTest, ARateChangeResumesAtTheSameTimeAndPausedStaysPaused) {
    setTracks({trackOf({clipOf(file, 0, 2.0)})});
    seek(1.0);
    player->play();
    out.setDevices({{"null", "Null Output", 44100}}, "null");
    const auto before = clock.sleeps().size();
    out.changeConfiguration();
    awaitPass(clock, before);
    EXPECT_EQ(player->outputSampleRate(), 44100);
    EXPECT_DOUBLE_EQ(player->currentTime(), 1.0);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(out.isRunning());
    EXPECT_EQ(out.streamRate(), 44100);
    // Lets go of the rings; when the new rings have filled by then, it plays already.
    const auto released = out.render(64);
    const bool releasePlayed = std::any_of(released.begin(), released.end(), [](float v) { return v != 0.0f; });
    // Whether the release render already plays depends on how far the prefetcher has got, so both
    // outcomes are accepted and the 64 frames count only if they were heard.
    const std::int64_t lead = releasePlayed ? 64 : 0;
    prime();
    out.render(240); // past the 5 ms ramp
    const auto played = out.render(500);
    for (std::int64_t k = 200; k < 500; ++k) {
        // Output frames are turned into seconds at 44.1 kHz and then into file frames at 48 kHz.
        // With no lead, k = 200 is 440 frames after 1 s, so file frame 48478.9. The check below
        // undoes the sample encoding, (frame + 1) / 2^20, and allows half a frame for
        // interpolation.
        const double sourceFrame = (1.0 + double(lead + 240 + k) / 44100) * 48000;
        ASSERT_NEAR(left(played, k) * double(1 << 20) - 1, sourceFrame, 0.5) << k;
    }

    player->pause();
    out.setDevices({{"null", "Null Output", 48000}}, "null");
    // A rate change while paused must adopt the new rate without starting the output.
    out.changeConfiguration();
    EXPECT_EQ(player->outputSampleRate(), 48000);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(out.isRunning());
}

TEST_F(StreamingMixPlayerTest, AFailingStartLeavesTheTransportStopped) {
    kadro::testing::LogCapture logs;
    out.failStarts("device busy");
    player->play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(logs.messages("engine.start", "mix-player"),
              std::vector<std::string>{"engine.start failed at 48000.000000 Hz: device busy"});
}

TEST_F(StreamingMixPlayerTest, UnknownDevicesFallBackToTheDefault) {
    out.setDevices({{"a", "A", 48000}, {"b", "B", 96000}}, "a");
    player->setOutputDevice("b");
    EXPECT_EQ(out.boundID(), "b");
    EXPECT_EQ(player->outputSampleRate(), 96000);
    // An unknown id binds the default device and takes over its rate as well, so 96000 must not
    // linger from "b".
    player->setOutputDevice("gone");
    EXPECT_EQ(out.boundID(), "a");
    EXPECT_EQ(player->outputSampleRate(), 48000);
}
