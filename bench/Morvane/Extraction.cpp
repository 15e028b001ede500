// Extraction cost against a plain copy of the same bytes: a 60-second 24-bit stereo WAV at 48 kHz
// trimmed whole through ffmpeg, and the same file copied.
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/Extraction/WAVWriter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t frames = 48000 * 60;

struct Source {
    fs::path dir = fs::temp_directory_path() / ("morvane-bench-extraction-" + std::to_string(::getpid()));
    fs::path wav = dir / "source.wav";
    Source() {
        fs::create_directories(dir);
        std::vector<char> data(std::size_t(frames) * 6);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = char(i * 31);
        const auto header = morvane::WAVWriter::header(std::uint32_t(data.size()), 48000, 24, 2);
        std::ofstream out(wav, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), header.size());
        out.write(data.data(), std::streamsize(data.size()));
    }
    ~Source() { fs::remove_all(dir); }
};

Source& source() {
    static Source shared;
    return shared;
}

void BM_ExtractThroughFFmpeg(benchmark::State& state) {
    const morvane::FFmpegRunner runner("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    for (auto _ : state) runner.trimAudio(source().wav, source().dir / "trimmed.wav", 0, frames);
    state.SetBytesProcessed(state.iterations() * std::int64_t(fs::file_size(source().wav)));
}

void BM_PlainCopy(benchmark::State& state) {
    for (auto _ : state)
        fs::copy_file(source().wav, source().dir / "copied.wav", fs::copy_options::overwrite_existing);
    state.SetBytesProcessed(state.iterations() * std::int64_t(fs::file_size(source().wav)));
}

} // namespace

BENCHMARK(BM_ExtractThroughFFmpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
