// One lane removal among 512 lanes of 10 clips each: the change reaction of the lane list (renumbering
// and lane peaks), the player hand-over and gain push, and the deferred undo commit that compares the
// snapshot with the live state. The lanes are put back by undo between timed removals.
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/WorkerPool.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <filesystem>
#include <sndfile.h>
#include <vector>

namespace {

using namespace norvi::editor;

// A player that takes the lanes and gains and plays nothing: the engine's own cost is measured.
class QuietPlayer final : public MultiTrackPlaying {
public:
    bool isPlaying() const override { return false; }
    double currentTime() const override { return 0; }
    void setTracks(const std::vector<Track>& tracks) override { lanes = tracks.size(); }
    void setGains(const std::unordered_map<kadro::Uuid, float>& gains) override { pushed = gains.size(); }
    void play() override {}
    void pause() override {}
    void stop() override {}
    void seek(double) override {}
    void setOutputDevice(const std::optional<std::string>&) override {}
    std::size_t lanes = 0;
    std::size_t pushed = 0;
};

// 60 s of a mono 48 kHz tone.
std::filesystem::path writeTone(const std::filesystem::path& folder) {
    const auto file = folder / "tone.wav";
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::vector<float> samples(48000 * 60);
    for (std::size_t k = 0; k < samples.size(); ++k)
        samples[k] = k % 2 ? -0.5f : 0.5f;
    SNDFILE* handle = sf_open(file.c_str(), SFM_WRITE, &info);
    sf_writef_float(handle, samples.data(), sf_count_t(samples.size()));
    sf_close(handle);
    return file;
}

void BM_RemoveOneLaneOf512(benchmark::State& state) {
    const kadro::testing::ScratchFolder folder;
    const auto file = writeTone(folder.path());

    asio::io_context main;
    auto player = std::make_shared<QuietPlayer>();
    MultiTrackEngine engine(
        std::make_shared<ExtAudioFileLoader>(), player, 256, 3,
        {main.get_executor(), std::make_shared<kadro::ManualClock>(), kadro::WorkerPool::shared()});
    engine.isAutoTempoDetectionEnabled = false;
    std::vector<TrackPlacement> placements;
    for (int lane = 0; lane < 512; ++lane) {
        TrackPlacement placement{"Lane", {"cat", 0x3366FF}, {}};
        for (int clip = 0; clip < 10; ++clip)
            placement.clips.push_back(
                {kadro::Uuid::random(), file, clip * 6.0, clip * 5.0, 4.0, std::nullopt});
        placements.push_back(std::move(placement));
    }
    bool loaded = false;
    asio::co_spawn(main, engine.addTracks(std::move(placements)), [&](std::exception_ptr) { loaded = true; });
    while (!loaded)
        main.run_one();
    main.restart();
    main.poll();

    const auto settle = [&] {
        main.restart();
        main.poll(); // the deferred undo commit
    };
    std::size_t next = 0;
    for (auto _ : state) {
        engine.removeTrack(engine.tracks()[next++ % 512].id);
        settle();
        state.PauseTiming();
        engine.undo();
        settle();
        state.ResumeTiming();
    }
    state.counters["lanes"] = double(engine.tracks().size());
    state.counters["gainsPushed"] = double(player->pushed);
}

BENCHMARK(BM_RemoveOneLaneOf512)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    return kadro::bench::runWithRatios(argc, argv, {Ratio::ofBudget("BM_RemoveOneLaneOf512", 1.0 / 60, "16.7 ms frame")});
}
