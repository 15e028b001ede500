// Classifying a ten-minute 48 kHz stereo clip with the shipped model pair, beside only reading its
// windows (decoding, channel 0, conversion to 32 kHz). The difference is the cost of the models.
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int sampleRate = 48000;
constexpr double seconds = 600;

// The folder with the audio file, written once per run and removed at exit.
const std::filesystem::path& benchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadro-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        const std::filesystem::path dir = pattern;
        std::mt19937 random(33);
        std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
        kadro::testing::writeWav(
            dir / "ten-minutes.wav", sampleRate, 2, std::int64_t(seconds * sampleRate),
            [&](std::int64_t i, int c) {
                return 0.4f * std::sin(float(i % 48000) * 0.0576f * float(c + 1)) + noise(random);
            },
            kadro::testing::SampleFormat::pcm16);
        std::atexit([] { std::filesystem::remove_all(benchFolder()); });
        return dir;
    }();
    return folder;
}

void setRealtime(benchmark::State& state) {
    state.counters["x_realtime"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

void ReadWindowsOnly(benchmark::State& state) {
    const auto file = benchFolder() / "ten-minutes.wav";
    kadro::testing::TestLoop loop;
    for (auto _ : state) {
        std::size_t windows = 0;
        auto consume =
            [&windows](std::vector<kadro::KelvrinAudioWindows::Window> batch) -> asio::awaitable<void> {
            windows += batch.size();
            co_return;
        };
        const auto summary = loop.await(kadro::KelvrinAudioWindows::stream(file, {}, {}, 8, consume));
        benchmark::DoNotOptimize(summary);
        if (windows != 60) state.SkipWithError("expected 60 windows");
    }
    setRealtime(state);
}
BENCHMARK(ReadWindowsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void ClassifyWithModels(benchmark::State& state) {
    using kadro::CoreMLAudioClassifier;
    const auto& dir = benchFolder();
    kadro::testing::TestLoop loop;
    const kadro::BundledTools shipped{{}, dir / "no-resources", {}, kadro::testing::build::sourceDir};
    auto inference = std::make_shared<kadro::KelvrinInference>(
        CoreMLAudioClassifier::modelFolder(shipped, CoreMLAudioClassifier::frontEndFolder),
        CoreMLAudioClassifier::modelFolder(shipped, CoreMLAudioClassifier::bodyFolder));
    loop.await(inference->prewarm());
    for (auto _ : state) {
        // A new classifier each time: its cache would answer the second request.
        kadro::CoreMLAudioClassifier classifier(loop.executor(), inference, 4);
        const kadro::AudioClassificationRequest request{kadro::EntityID<kadro::Clip>{kadro::Uuid::random()},
                                                        dir / "ten-minutes.wav", std::nullopt, std::nullopt};
        benchmark::DoNotOptimize(loop.await(classifier.classify(request)));
    }
    setRealtime(state);
}
BENCHMARK(ClassifyWithModels)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
