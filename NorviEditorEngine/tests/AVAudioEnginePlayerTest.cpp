/*
 * Drives the player through a null output and a manual clock: samples come out only when a test
 * calls render, and the prefetcher gets its passes from settle. The fixture's file encodes the
 * frame index in its samples, with the right channel negated, so a rendered value tells which
 * frame it came from. Tests load first, and settle again after a seek before they check samples.
 */
#include "NorviEditorEngine/Core/Audio/AVAudioEnginePlayer.h"
#include "NorviEditorEngine/Core/Audio/AudioFileLoadingError.h"
#include "NorviEditorEngine/Core/Audio/Output/NullOutputBackend.h"
#include "NorviEditorEngine/EditorTesting/PlaybackFixtures.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace norvi::editor;
using namespace norvi::editor::playbacktests;

namespace {

class AVAudioEnginePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = folder.path() / "stereo44.wav";
        writeIndexWav(file, 44100, 2, 88200);
    }
    // Lets the player's prefetcher fill its ring.
    void settle() {
        for (int i = 0; i < 12; ++i) nextPass(clock);
    }
    void load() {
        // Read before the load, so that awaitPass measures against the sleeps that were there
        // before it.
        const auto before = clock.sleeps().size();
        player.load(file);
        awaitPass(clock, before);
        settle();
    }

    kadro::testing::ScratchFolder folder;
    std::filesystem::path file;
    kadro::ManualClock clock{kadro::ManualClock::Sleeps::waitForAdvance};
    NullOutputBackend out;
    // Declared last, so the output and the clock it is built with exist before it and outlast it.
    AVAudioEnginePlayer player{out, clock};
};

} // namespace

TEST_F(AVAudioEnginePlayerTest, TheFrameHeldAndFollowedThroughPlayPauseAndStop) {
    player.play();
    EXPECT_FALSE(player.isPlaying()) << "nothing loaded";
    EXPECT_FALSE(out.isRunning());

    load();
    EXPECT_EQ(player.currentFrame(), 0);
    player.play();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(out.streamRate(), 44100);
    const auto played = out.render(1000);
    for (std::int64_t k = 0; k < 1000; ++k) {
        ASSERT_EQ(played[std::size_t(2 * k)], indexValue(k)) << k;
        ASSERT_EQ(played[std::size_t(2 * k + 1)], -indexValue(k)) << k;
    }
    EXPECT_EQ(player.currentFrame(), 1000);

    player.pause();
    // 500 stereo frames are 1000 samples. A paused player gives silence and its frame stands
    // still.
    EXPECT_EQ(out.render(500), std::vector<float>(1000, 0.0f));
    EXPECT_EQ(player.currentFrame(), 1000);
    player.play();
    EXPECT_EQ(out.render(10)[0], indexValue(1000));
    EXPECT_EQ(player.currentFrame(), 1010);

    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(out.isRunning());
    EXPECT_EQ(player.currentFrame(), 0);
}

TEST_F(AVAudioEnginePlayerTest, SeeksClampToTheFileAndPlayFromThere) {
    load();
    player.play();
    out.render(100);
    player.pause();
    // Pairs of requested and held frame. The last one leaves the player at 44100, where the
    // playback below begins.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{1000000, 88200}, {-5, 0}, {44100, 44100}};
    for (const auto& [to, held] : cases) {
        player.seek(to);
        EXPECT_EQ(player.currentFrame(), held) << to;
    }
    out.render(64); // the paused output lets go of the ring
    settle();
    player.play();
    const auto played = out.render(4);
    EXPECT_EQ(played[0], indexValue(44100));
    // Samples are interleaved, so index 6 is the left channel of the fourth frame.
    EXPECT_EQ(played[6], indexValue(44103));
    EXPECT_EQ(player.currentFrame(), 44104);
}

TEST_F(AVAudioEnginePlayerTest, AFileThatCannotBeOpenedLeavesTheEarlierOneStopped) {
    load();
    player.play();
    out.render(100);
    try {
        player.load(folder.path() / "missing.wav");
        FAIL() << "no error";
    } catch (const AudioFileLoadingError& error) {
        EXPECT_EQ(error.kind(), AudioFileLoadingError::Case::couldNotOpen);
    }
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.currentFrame(), 0);
    settle();
    player.play();
    // Playing again without another load shows that the earlier file is still in place.
    EXPECT_EQ(out.render(1)[0], indexValue(0));
}
