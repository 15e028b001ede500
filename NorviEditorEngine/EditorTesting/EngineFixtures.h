#pragma once
// Test helpers for the editor engine: the real file loader on WAVs the tests write (behind a wrapper
// that counts and can hold decodes), the real mix player over the null output behind a recording
// wrapper, and a main executor the test drives.
#include "NorviEditorEngine/EditorTesting/PlaybackFixtures.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "KadroShared/Testing/WaitUntil.h"
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"
#include "NorviEditorEngine/Core/Audio/Output/NullOutputBackend.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace norvi::editor::enginetests {

using playbacktests::writeWav;

// A mono square wave at the sampling limit: each span lasts its seconds at ±amplitude (0 is silence).
inline std::vector<float> spans(int rate, const std::vector<std::pair<double, float>>& levels) {
    std::vector<float> out;
    for (const auto& [seconds, amplitude] : levels)
        for (std::int64_t k = 0, n = std::llround(seconds * rate); k < n; ++k)
            out.push_back(out.size() % 2 ? -amplitude : amplitude);
    return out;
}

// Clicks of 20 ms at `bpm` over `seconds`, mono.
inline std::vector<float> clicks(int rate, double bpm, double seconds) {
    std::vector<float> out(std::size_t(seconds * rate), 0.0f);
    const auto period = std::int64_t(std::llround(60.0 / bpm * rate));
    for (std::int64_t at = 0; at < std::int64_t(out.size()); at += period)
        for (std::int64_t k = 0; k < rate / 50 && at + k < std::int64_t(out.size()); ++k)
            out[std::size_t(at + k)] = k % 2 ? -0.9f : 0.9f;
    return out;
}

// The real loader, counting decodes; a held file's decode waits until it is let go.
class CountingLoader final : public AudioFileLoading {
public:
    TrackModel loadTrack(const std::filesystem::path& at, std::int64_t baseBinSize) const override {
        std::unique_lock lock(mutex_);
        started_.push_back(at);
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_.contains(at); });
        lock.unlock();
        struct Finish {
            const CountingLoader& loader;
            ~Finish() {
                std::lock_guard lock(loader.mutex_);
                ++loader.finished_;
            }
        } finish{*this};
        return real_.loadTrack(at, baseBinSize);
    }

    void hold(const std::filesystem::path& file) {
        std::lock_guard lock(mutex_);
        held_.insert(file);
    }
    void letGo(const std::filesystem::path& file) {
        std::lock_guard lock(mutex_);
        held_.erase(file);
        changed_.notify_all();
    }
    std::vector<std::filesystem::path> started() const {
        std::lock_guard lock(mutex_);
        return started_;
    }
    int finished() const {
        std::lock_guard lock(mutex_);
        return finished_;
    }

private:
    ExtAudioFileLoader real_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::set<std::filesystem::path> held_;
    mutable std::vector<std::filesystem::path> started_;
    mutable int finished_ = 0;
};

// Forwards to the real mix player and records what the engine asks of it.
class RecordingPlayer final : public MultiTrackPlaying {
public:
    explicit RecordingPlayer(MultiTrackPlaying& real) : real_(real) {}

    bool isPlaying() const override { return real_.isPlaying(); }
    std::optional<std::string> outputFailure() const override { return real_.outputFailure(); }
    double currentTime() const override { return real_.currentTime(); }
    void setTracks(const std::vector<Track>& tracks) override {
        calls.push_back("setTracks");
        lastTracks = tracks;
        real_.setTracks(tracks);
    }
    void setGains(const std::unordered_map<kadro::Uuid, float>& gains) override {
        calls.push_back("setGains");
        lastGains = gains;
        real_.setGains(gains);
    }
    void play() override {
        record("play", [&] { real_.play(); });
    }
    void pause() override {
        record("pause", [&] { real_.pause(); });
    }
    void stop() override {
        record("stop", [&] { real_.stop(); });
    }
    void seek(double toTime) override {
        seeks.push_back(toTime);
        record("seek", [&] { real_.seek(toTime); });
    }
    void setOutputDevice(const std::optional<std::string>& uid) override {
        record("setOutputDevice", [&] { real_.setOutputDevice(uid); });
    }

    std::vector<std::string> calls;
    std::vector<Track> lastTracks;
    std::unordered_map<kadro::Uuid, float> lastGains;
    std::vector<double> seeks;

private:
    void record(const char* call, const std::function<void()>& body) {
        calls.push_back(call);
        body();
    }
    MultiTrackPlaying& real_;
};

// An engine over the recording player and the counting loader. The engine's clock runs its sleeps
// through at once unless a test makes its own engine with a clock that waits.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { playbacktests::awaitPass(playerClock, 0); }

    std::unique_ptr<MultiTrackEngine> makeEngine(std::int64_t decodes = 3,
                                                 std::shared_ptr<kadro::Clock> engineClock = nullptr) {
        auto made = std::make_unique<MultiTrackEngine>(
            loader, player, 256, decodes,
            MultiTrackEngine::Runtime{main.get_executor(), engineClock ? engineClock : clock,
                                      kadro::WorkerPool::shared()});
        made->isAutoTempoDetectionEnabled = false;
        return made;
    }

    // Runs the main executor until `done` holds (20 s at most).
    void drive(const std::function<bool()>& done) {
        ASSERT_TRUE(kadro::testing::waitUntil(done, std::chrono::seconds(20), [this] {
            main.restart();
            main.run_one_for(std::chrono::milliseconds(2));
        })) << "the main executor never got there";
    }
    // Runs whatever the main executor has ready, deferred undo commits included.
    void settle() {
        main.restart();
        main.poll();
    }
    // Runs an engine operation to its end on the main executor.
    void run(asio::awaitable<void> operation) {
        bool done = false;
        asio::co_spawn(main, std::move(operation), [&](std::exception_ptr) { done = true; });
        drive([&] { return done; });
        settle();
    }

    std::filesystem::path wav(const std::string& name, const std::vector<float>& samples, int channels = 1,
                              int rate = 8000) {
        const auto file = folder.path() / name;
        writeWav(file, rate, channels, samples);
        return file;
    }
    // A one-clip placement of a whole file at `start`.
    static TrackPlacement placement(const std::string& name, const std::filesystem::path& file,
                                    double start = 0, std::optional<double> duration = std::nullopt) {
        return {name,
                {"cat", 0x336699},
                {ClipPlacement{kadro::Uuid::random(), file, start, 0, duration, std::nullopt}}};
    }
    // Lanes of those names, each one clip of a 2 s tone at 0.5 from 0 s; their ids in lane order.
    std::vector<kadro::Uuid> addLanes(const std::vector<std::string>& names) {
        const auto file = wav("tone.wav", spans(8000, {{2.0, 0.5f}}));
        std::vector<TrackPlacement> placements;
        for (const auto& name : names)
            placements.push_back(placement(name, file));
        const auto before = engine->tracks().size();
        run(engine->addTracks(placements));
        std::vector<kadro::Uuid> ids;
        for (std::size_t i = before; i < engine->tracks().size(); ++i)
            ids.push_back(engine->tracks()[i].id);
        return ids;
    }

    kadro::testing::ScratchFolder folder;
    asio::io_context main;
    std::shared_ptr<kadro::ManualClock> clock = std::make_shared<kadro::ManualClock>();
    kadro::ManualClock playerClock{kadro::ManualClock::Sleeps::waitForAdvance};
    NullOutputBackend out;
    StreamingMixPlayer mix{MixerConfiguration::defaultConfiguration(), out, playerClock};
    std::shared_ptr<RecordingPlayer> player = std::make_shared<RecordingPlayer>(mix);
    std::shared_ptr<CountingLoader> loader = std::make_shared<CountingLoader>();
    std::unique_ptr<MultiTrackEngine> engine = makeEngine();
};

} // namespace norvi::editor::enginetests
