// Classifying a ten-minute 48 kHz stereo clip with the shipped model pair, beside only reading its
// windows (decoding, channel 0, conversion to 32 kHz). The difference is the cost of the models.
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

namespace {

constexpr int sampleRate = 48000;
constexpr double seconds = 600;

// The audio file, written once per run into a folder removed at exit.
std::filesystem::path writeBenchInput(const std::filesystem::path& dir) {
    std::mt19937 random(33);
    std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
    kadro::testing::writeWav(
        dir / "ten-minutes.wav", sampleRate, 2, std::int64_t(seconds * sampleRate),
        [&](std::int64_t i, int c) {
            return 0.4f * std::sin(float(i % 48000) * 0.0576f * float(c + 1)) + noise(random);
        },
        kadro::testing::SampleFormat::pcm16);
    return dir;
}

const std::filesystem::path& benchFolder() {
    static const kadro::testing::ScratchFolder folder; // made first, so removed last
    static const std::filesystem::path dir = writeBenchInput(folder.path());
    return dir;
}

// Seconds of audio per second of wall time, over the timed loop.
class RealtimeFactor {
public:
    void report(benchmark::State& state) const {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start_;
        state.counters["x_realtime"] = seconds * double(state.iterations()) / spent.count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Counts the batch into the caller's `windows`, which outlives the stream.
asio::awaitable<void> countWindows(std::size_t& windows,
                                   std::vector<kadro::KelvrinAudioWindows::Window> batch) {
    windows += batch.size();
    co_return;
}

void ReadWindowsOnly(benchmark::State& state) {
    const auto file = benchFolder() / "ten-minutes.wav";
    kadro::testing::TestLoop loop;
    const RealtimeFactor factor;
    for (auto _ : state) {
        std::size_t windows = 0;
        auto consume = [&windows](std::vector<kadro::KelvrinAudioWindows::Window> batch) {
            return countWindows(windows, std::move(batch));
        };
        const auto summary = loop.await(kadro::KelvrinAudioWindows::stream(file, {}, {}, 8, consume));
        benchmark::DoNotOptimize(summary);
        if (windows != 60) state.SkipWithError("expected 60 windows");
    }
    factor.report(state);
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
    const RealtimeFactor factor;
    for (auto _ : state) {
        // A new classifier each time: its cache would answer the second request.
        kadro::CoreMLAudioClassifier classifier(loop.executor(), inference, 4);
        const kadro::AudioClassificationRequest request{kadro::EntityID<kadro::Clip>{kadro::Uuid::random()},
                                                        dir / "ten-minutes.wav", std::nullopt, std::nullopt};
        benchmark::DoNotOptimize(loop.await(classifier.classify(request)));
    }
    factor.report(state);
}
BENCHMARK(ClassifyWithModels)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return kadro::bench::runWithRatios(argc, argv,
                                       {kadro::bench::Ratio::ofTimes("ClassifyWithModels", "ReadWindowsOnly")});
}
