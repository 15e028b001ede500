// One 512-frame render call of the mix player at 48 kHz stereo over 512 lanes whose rings are full,
// against the 10.7 ms that 512 frames last. The prefetcher refills the rings between timed calls.
#include "KadroShared/Core/Async/ManualClock.h"
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"
#include "NorviEditorEngine/Core/Audio/Output/NullOutputBackend.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

using namespace norvi::editor;

constexpr std::int64_t blockFrames = 512;

// Lets the prefetcher's parked pass run, then waits until it has parked again.
void nextPass(kadro::ManualClock& clock) {
    const auto before = clock.sleeps().size();
    clock.advance(clock.sleeps().back());
    while (!(clock.sleeps().size() > before && clock.parkedSleeps() == 1)) std::this_thread::yield();
}

void waitForFirstPass(kadro::ManualClock& clock, std::size_t before) {
    while (!(clock.sleeps().size() > before && clock.parkedSleeps() == 1)) std::this_thread::yield();
}

void BM_MixRender512Lanes(benchmark::State& state) {
    kadro::ManualClock clock(kadro::ManualClock::Sleeps::waitForAdvance);
    NullOutputBackend output({{"null", "Null Output", 48000}}, "null");
    StreamingMixPlayer player(MixerConfiguration::defaultConfiguration(), output, clock);
    waitForFirstPass(clock, 0);
    std::vector<Track> tracks(512);
    for (auto& track : tracks) track.id = kadro::Uuid::random();
    const auto before = clock.sleeps().size();
    player.setTracks(tracks);
    waitForFirstPass(clock, before);
    player.play();
    std::vector<float> out(blockFrames * 2);
    const auto refill = [&] {
        output.render(blockFrames); // lets go of nothing; keeps the block warm
        for (int i = 0; i < 10; ++i) nextPass(clock);
    };
    refill();
    // A full ring holds 32768 frames: 48 blocks stay well inside it.
    int blocks = 0;
    for (auto _ : state) {
        if (++blocks == 48) {
            state.PauseTiming();
            refill();
            blocks = 1;
            state.ResumeTiming();
        }
        auto rendered = output.render(blockFrames);
        benchmark::DoNotOptimize(rendered.data());
    }
    state.counters["budget_ms"] = 1000.0 * double(blockFrames) / 48000;
}
BENCHMARK(BM_MixRender512Lanes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    return kadro::bench::runWithRatios(
        argc, argv, {Ratio::ofBudget("BM_MixRender512Lanes", double(blockFrames) / 48000, "10.7 ms of audio")});
}
