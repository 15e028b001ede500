// Against a real PulseAudio server (the CI starts one with null sinks). Each test loads null sinks of
// its own with pactl, so tests running side by side do not disturb each other.
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"
#include "NorviEditorEngine/Core/Audio/Output/PulseOutputBackend.h"
#include "NorviEditorEngine/EditorTesting/AudioTools.h"
#include "NorviEditorEngine/EditorTesting/PlaybackFixtures.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <unistd.h>

using namespace norvi::editor;
using namespace norvi::editor::playbacktests;

namespace {

// An absolute path, because SetUp looks for it with exists(), which does not search PATH.
const std::string pactlTool = "/usr/bin/pactl";

// Strips white space at the end only. pactl ends its answer with a line break, which would
// otherwise become part of the module index passed to unload-module or of the sink name compared
// with boundID().
std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    // The cast above matters: std::isspace is undefined for a negative char, which a byte above
    // 127 can be.
    return text;
}

// Owns the backend, the player and the null sinks of one test. A test calls loadSink, hands the
// name to the backend or to startPlayer, and then drives `main` through runUntil, since the
// backend works on that executor.
class PulseOutputBackendTest : public ::testing::Test {
protected:
    // Skips, rather than fails, on a machine without pactl or a server. TearDown still runs after
    // a skip, so it has to cope with a null backend and an empty module list.
    void SetUp() override {
        if (!std::filesystem::exists(pactlTool)) GTEST_SKIP() << "pactl not installed";
        backend = std::make_unique<PulseOutputBackend>(main.get_executor());
        if (!backend->isConnected())
            GTEST_SKIP() << "no PulseAudio server answers (.ci/run starts one; see there how)";
    }
    // The order counts: the player holds a reference to the backend, so it goes first, and the
    // sinks are unloaded once nothing plays to them.
    void TearDown() override {
        player.reset();
        backend.reset();
        for (const auto& module : modules) norvi::editor::testing::runTool({pactlTool, "unload-module", module});
    }
    // A null sink of this test's own; its name.
    std::string loadSink(int rate) {
        // The process id keeps test processes apart and the counter keeps sinks of one process
        // apart, e.g. kadro_test_4711_1 and then kadro_test_4711_2.
        static int count = 0;
        const std::string name = "kadro_test_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
        const auto loaded = norvi::editor::testing::runTool({pactlTool, "load-module", "module-null-sink", "sink_name=" + name,
                                     "rate=" + std::to_string(rate)});
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_EQ(loaded.status, 0) << "pactl load-module failed";
        // load-module prints the index of the new module; unload-module takes that index, not the
        // sink name.
        modules.push_back(trimmed(loaded.output));
        return name;
    }
    // Removes the sink loaded last and forgets its module, so TearDown does not unload it a second
    // time. At least one sink must be loaded, as back() of an empty vector is undefined.
    void unloadSink() {
        norvi::editor::testing::runTool({pactlTool, "unload-module", modules.back()});
        modules.pop_back();
    }
    std::string defaultSink() { return trimmed(norvi::editor::testing::runTool({pactlTool, "get-default-sink"}).output); }
    // The rate the backend lists for a sink, or 0 when it lists none of that name.
    double rateOf(const std::string& sink) {
        for (const auto& device : backend->devices())
            if (device.id == sink) return device.sampleRate;
        return 0;
    }
    // Runs the main executor until `done` holds; false after 10 s. (An idle null sink may take up to its
    // 2 s latency to start consuming a new stream.)
    template <class Done> bool runUntil(Done done) { return kadro::testing::runUntil(main, done); }
    // Plays a ten-second clip: 480000 frames at 48000 per second. That is longer than the tests
    // need, so the playhead does not reach the end while they wait.
    void startPlayer(const std::string& sink) {
        const auto file = folder.path() / "tone.wav";
        writeIndexWav(file, 48000, 1, 480000);
        player = std::make_unique<StreamingMixPlayer>(MixerConfiguration::defaultConfiguration(), *backend, *clock);
        player->setTracks({trackOf({clipOf(file, 0, 10.0)})});
        player->setOutputDevice(sink);
        player->play();
    }

    // Declared before the backend and the player, so that it is destroyed after them; the backend
    // holds its executor.
    asio::io_context main;
    std::shared_ptr<kadro::ContinuousClock> clock = kadro::ContinuousClock::shared();
    kadro::testing::ScratchFolder folder;
    std::vector<std::string> modules;
    std::unique_ptr<PulseOutputBackend> backend;
    std::unique_ptr<StreamingMixPlayer> player;
};

} // namespace

TEST_F(PulseOutputBackendTest, SinksAreListedByNameAndAnUnknownIdBindsTheDefault) {
    const auto sink = loadSink(48000);
    const auto devices = backend->devices();
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const OutputDevice& d) { return d.id == sink; });
    // Stops the test here if the sink is not listed, as the next line dereferences the iterator.
    ASSERT_NE(found, devices.end());
    EXPECT_EQ(found->sampleRate, 48000);

    backend->bind(sink);
    EXPECT_EQ(backend->boundID(), sink);
    EXPECT_EQ(backend->deviceRate(), 48000);
    backend->bind("no-such-sink");
    EXPECT_EQ(backend->boundID(), defaultSink());
    // Back to the test's own sink first. Otherwise the default would still be bound from the
    // unknown id, and binding nullopt would prove nothing.
    backend->bind(sink);
    backend->bind(std::nullopt);
    EXPECT_EQ(backend->boundID(), defaultSink());
}

TEST_F(PulseOutputBackendTest, ThePlayheadAdvancesWhilePlaying) {
    const auto sink = loadSink(48000);
    startPlayer(sink);
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(player->outputSampleRate(), 48000);
    EXPECT_TRUE(runUntil([&] { return player->currentTime() >= 0.2; })) << "at " << player->currentTime();
}

TEST_F(PulseOutputBackendTest, UnloadingTheBoundSinkRebindsToTheDefaultAtTheSameTime) {
    const auto sink = loadSink(48000);
    startPlayer(sink);
    ASSERT_TRUE(runUntil([&] { return player->currentTime() >= 0.2; }));
    // Name and rate are taken before the unload, to be compared with what the player reports after
    // it.
    const auto fallback = defaultSink();
    const double fallbackRate = rateOf(fallback);
    player->pause(); // holds the playhead still across the change
    // The pause counts as settled when two readings 50 ms apart agree. run_for handles the
    // executor's work in between, where a plain sleep would not.
    ASSERT_TRUE(runUntil([&] {
        const double t = player->currentTime();
        main.run_for(std::chrono::milliseconds(50));
        return player->currentTime() == t;
    }));
    player->play();
    const double before = player->currentTime();
    unloadSink();
    // Waits for both, because the new id alone does not show that output has started again.
    ASSERT_TRUE(runUntil([&] { return backend->boundID() == fallback && backend->isRunning(); }));
    EXPECT_EQ(player->outputSampleRate(), fallbackRate);
    EXPECT_TRUE(player->isPlaying());
    // The time must carry over: from 0.25 s, values from 0.249 up to but not including 2.25 pass.
    // A restart at 0 fails, as the playhead was at 0.2 s or later before the pause.
    EXPECT_GE(player->currentTime(), before - 0.001);
    EXPECT_LT(player->currentTime(), before + 2.0);
    // A running flag could hide a stalled stream, so the playhead must also gain another 0.1 s.
    const double after = player->currentTime();
    EXPECT_TRUE(runUntil([&] { return player->currentTime() >= after + 0.1; })) << "plays on at the new rate";
}
