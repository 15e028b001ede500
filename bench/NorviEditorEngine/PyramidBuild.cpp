// Building the peak pyramids of a 10-minute stereo 48 kHz WAV, beside only reading the same file
// with libsndfile in the same chunks. The difference is the cost of the pyramids.
#include "KadroShared/Testing/ScratchFolder.h"
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr int sampleRate = 48000;
constexpr int channels = 2;
// Casting the first factor makes the whole product 64-bit: 10 * 60 * 48000 = 28,800,000 frames.
constexpr sf_count_t frames = sf_count_t(10) * 60 * sampleRate;
// Shared by the writer, the plain read and the loader; the two benchmarks compare fairly only
// while both read with this size.
constexpr sf_count_t chunkFrames = 65536;

// A 24-bit file of a tone under noise, written once per run into a folder removed at exit.
std::filesystem::path writeBenchFile(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "ten-minutes.wav";
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out) throw std::runtime_error("cannot write the bench file");
    // A fixed seed repeats the same noise from run to run, so timings are taken over the same
    // samples.
    std::mt19937 random(39);
    std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
    std::vector<float> chunk(std::size_t(chunkFrames) * channels);
    for (sf_count_t at = 0; at < frames; at += chunkFrames) {
        // The length is no multiple of the chunk: 439 full chunks leave 29,696 frames for the last
        // one.
        const sf_count_t n = std::min(chunkFrames, frames - at);
        // Samples are interleaved. Channel 0 carries about 440 Hz (0.0576 * 48000 / 2π) and
        // channel 1 twice that; tone and noise together stay within 0.6, clear of clipping.
        for (sf_count_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                chunk[std::size_t(i * channels + c)] = 0.5f * std::sin(float(at + i) * 0.0576f * float(c + 1)) + noise(random);
        sf_writef_float(out, chunk.data(), n);
    }
    sf_close(out);
    return file;
}

const std::filesystem::path& benchFile() {
    // Function statics are set up on the first call, so both benchmarks share one file, and since
    // they call this ahead of their loops, writing it is not timed.
    static const kadro::testing::ScratchFolder folder; // made first, so removed last
    static const std::filesystem::path file = writeBenchFile(folder.path());
    return file;
}

void ReadOnly(benchmark::State& state) {
    const auto& file = benchFile();
    std::vector<float> buffer(std::size_t(chunkFrames) * channels);
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* in = sf_open(file.c_str(), SFM_READ, &info);
        sf_count_t total = 0;
        // sf_readf_float counts frames, not samples, and returns 0 at the end of the file, which
        // ends the loop.
        for (sf_count_t n; (n = sf_readf_float(in, buffer.data(), chunkFrames)) > 0;) total += n;
        sf_close(in);
        benchmark::DoNotOptimize(total);
    }
    // 3 is the bytes of a 24-bit sample: 28,800,000 frames * 2 channels * 3 = 172,800,000 bytes an
    // iteration.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * frames * channels * 3);
}

void BuildPyramids(benchmark::State& state) {
    const auto& file = benchFile();
    // Built once outside the loop, so the timing covers loadTrack alone.
    const norvi::editor::ExtAudioFileLoader loader(chunkFrames, true);
    for (auto _ : state) {
        auto model = loader.loadTrack(file, 256);
        benchmark::DoNotOptimize(model.pyramids.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * frames * channels * 3);
}

} // namespace

BENCHMARK(ReadOnly)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BuildPyramids)->Unit(benchmark::kMillisecond)->MinTime(2);
int main(int argc, char** argv) {
    // The strings repeat the function names registered above, so a rename has to be made in both
    // places.
    return kadro::bench::runWithRatios(argc, argv, {kadro::bench::Ratio::ofTimes("BuildPyramids", "ReadOnly")});
}
