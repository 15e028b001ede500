// One lane removal among --lanes=N lanes (512 unless told) of 10 clips each: the change reaction of
// the lane list (renumbering and lane peaks), the player hand-over and gain push, and the deferred
// undo commit that compares the snapshot with the live state. The lanes are put back by undo between
// timed removals.
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "bench/NorviEditorEngine/QuietPlayer.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <filesystem>
#include <vector>

namespace {

using namespace norvi::editor;

void BM_RemoveOneLane(benchmark::State& state) {
    const auto lanes = static_cast<int>(state.range(0));
    const kadro::testing::ScratchFolder folder;
    const auto file = folder.path() / "tone.wav";
    bench::writeTone(file, 60);

    asio::io_context main;
    auto player = std::make_shared<bench::QuietPlayer>();
    MultiTrackEngine engine(
        std::make_shared<ExtAudioFileLoader>(), player, 256, 3,
        {main.get_executor(), std::make_shared<kadro::ManualClock>(), kadro::WorkerPool::shared()});
    engine.isAutoTempoDetectionEnabled = false;
    std::vector<TrackPlacement> placements;
    for (int lane = 0; lane < lanes; ++lane) {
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
        engine.removeTrack(engine.tracks()[next++ % static_cast<std::size_t>(lanes)].id);
        settle();
        state.PauseTiming();
        engine.undo();
        settle();
        state.ResumeTiming();
    }
    state.counters["lanes"] = double(engine.tracks().size());
    state.counters["gainsPushed"] = double(player->pushed);
}

} // namespace

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    const auto lanes = kadro::bench::takeSize(argc, argv, "lanes", 512);
    benchmark::RegisterBenchmark("BM_RemoveOneLane", BM_RemoveOneLane)->Arg(lanes)->Unit(benchmark::kMicrosecond);
    return kadro::bench::runWithRatios(
        argc, argv, {Ratio::ofBudget("BM_RemoveOneLane/" + std::to_string(lanes), 1.0 / 60, "16.7 ms frame")});
}
