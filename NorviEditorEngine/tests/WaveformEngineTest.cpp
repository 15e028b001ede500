/*
 * Tests the engine that loads one audio file in a coroutine, publishes its loading flag, error and
 * track model, and forwards transport calls to a player. The fixture records the published flags
 * and errors in order. A test either runs a load to its end or starts it and drives the main
 * context until a condition holds, which lets two loads overlap. The loader can hold a file's
 * decode, so the test decides which load finishes first.
 */
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include "NorviEditorEngine/Core/Audio/AVAudioEnginePlayer.h"
#include "NorviEditorEngine/Core/Audio/AudioFileLoadingError.h"
#include "NorviEditorEngine/Core/Engine/WaveformEngine.h"

#include <gtest/gtest.h>

using namespace norvi::editor;
using namespace norvi::editor::enginetests;

namespace {

// The single-file engine over the counting loader and the single-file player on the null output.
class WaveformEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        waveform.isLoading.subscribe([this](const bool& loading) { loadingSeen.push_back(loading); });
        waveform.loadError.subscribe(
            [this](const std::exception_ptr& e) { errorsSeen.push_back(e != nullptr); });
    }
    // Starts a load; `done` turns true when it ends.
    void start(const std::filesystem::path& file, bool& done) {
        // The handler writes through a reference, so the caller's flag has to outlive the load. It
        // is set on failure too, since the exception is ignored here.
        asio::co_spawn(main, waveform.load(file), [&done](std::exception_ptr) { done = true; });
    }

    AVAudioEnginePlayer single{out, playerClock};
    // The fixture owns the player, so the shared pointer's deleter does nothing. The player is
    // declared first and therefore outlives the engine that points to it.
    WaveformEngine waveform{loader, std::shared_ptr<AudioPlaying>(&single, [](AudioPlaying*) {}), 256,
                            kadro::WorkerPool::shared()};
    std::vector<bool> loadingSeen;
    std::vector<bool> errorsSeen;
};

TEST_F(WaveformEngineTest, AFailedLoadKeepsTheModelAndTheNextLoadClearsTheError) {
    run(waveform.load(folder.path() / "missing.wav"));
    EXPECT_EQ(loadingSeen, (std::vector<bool>{true, false}));
    ASSERT_TRUE(waveform.loadError());
    EXPECT_THROW(std::rethrow_exception(waveform.loadError()), AudioFileLoadingError);
    EXPECT_FALSE(waveform.track());

    const auto file = wav("one.wav", spans(8000, {{1.0, 0.5f}}));
    run(waveform.load(file));
    // Each load starts by publishing an empty error: false from the first start, true from its
    // failure, false from the second start.
    EXPECT_EQ(errorsSeen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(waveform.loadError());
    ASSERT_TRUE(waveform.track());
    EXPECT_EQ(waveform.track()->frameCount, 8000);
    EXPECT_EQ(waveform.track()->pyramids.size(), 1u);

    run(waveform.load(folder.path() / "missing.wav"));
    EXPECT_TRUE(waveform.loadError());
    EXPECT_EQ(waveform.track()->frameCount, 8000) << "the previous model stays";
}

TEST_F(WaveformEngineTest, TheNewestLoadWins) {
    const auto older = wav("older.wav", spans(8000, {{1.0, 0.5f}}));
    const auto newer = wav("newer.wav", spans(8000, {{2.0, 0.5f}}));
    for (const bool olderEndsFirst : {false, true}) {
        SCOPED_TRACE(olderEndsFirst ? "the older load ends first" : "the newer load ends first");
        run(waveform.load(folder.path() / "missing.wav")); // an error the newest load must clear
        loader->hold(older);
        loader->hold(newer);
        bool olderDone = false, newerDone = false;
        start(older, olderDone);
        // The older load must have reached the loader before the newer one starts, or the order of
        // the two would be left to chance.
        drive([&] { return loader->started().size() >= 1 && loader->started().back() == older; });
        start(newer, newerDone);
        drive([&] { return loader->started().back() == newer; });
        loader->letGo(olderEndsFirst ? older : newer);
        drive([&] { return olderEndsFirst ? olderDone : newerDone; });
        // An outdated load that ends must not clear the flag while the newest is still decoding.
        EXPECT_EQ(waveform.isLoading(), olderEndsFirst) << "true while the newest still decodes";
        if (olderEndsFirst) {
            // A model may already be present here, because the previous round left the newer
            // file's 16000 frames in place.
            EXPECT_FALSE(waveform.track() && waveform.track()->frameCount == 8000)
                << "the older model never shows";
        }
        loader->letGo(olderEndsFirst ? newer : older);
        drive([&] { return olderDone && newerDone; });
        EXPECT_FALSE(waveform.isLoading());
        EXPECT_FALSE(waveform.loadError());
        ASSERT_TRUE(waveform.track());
        EXPECT_EQ(waveform.track()->frameCount, 16000);
        // A seek far past the end stops at the file's length, so the resulting frame tells which
        // file the player holds: 2 s at 8000 Hz is 16000.
        single.seek(1 << 30);
        EXPECT_EQ(single.currentFrame(), 16000) << "the player holds the newer file too";
    }
}

TEST_F(WaveformEngineTest, TransportReadsThePlayerBack) {
    const auto file = wav("one.wav", spans(8000, {{1.0, 0.5f}}));
    run(waveform.load(file));
    waveform.play();
    EXPECT_TRUE(waveform.isPlaying());
    run(waveform.load(file));
    EXPECT_FALSE(single.isPlaying()) << "a load stops the player";
    EXPECT_TRUE(waveform.isPlaying()) << "until the next transport call";
    // The engine's playing flag is refreshed by transport calls, so this seek also corrects the
    // value the load left behind.
    waveform.seek(1'000'000);
    EXPECT_EQ(waveform.currentFrame(), 8000) << "clamped to the file's end";
    EXPECT_FALSE(waveform.isPlaying());
    waveform.seek(4000);
    waveform.play();
    waveform.pause();
    EXPECT_FALSE(waveform.isPlaying());
    EXPECT_EQ(waveform.currentFrame(), 4000);
    // Stopping rewinds to the start, whereas the pause before it kept frame 4000.
    waveform.stop();
    EXPECT_EQ(waveform.currentFrame(), 0);
}

} // namespace
