#include "Morvane/Extraction/WaveformGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace fs = std::filesystem;

namespace morvane {
namespace {

std::size_t position(std::uint32_t rate, double seconds, std::size_t count) {
    const double samples = std::floor(double(rate) * seconds);
    if (!(samples > 0)) return 0;
    return samples >= double(count) ? count : std::size_t(samples);
}

float largestMagnitude(const std::vector<float>& values) {
    float largest = 0;
    for (const auto value : values) largest = std::max(largest, std::fabs(value));
    return largest;
}

// A private folder for the converted copy of a raw file, removed with its contents at scope end.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "morvane-raw-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw fs::filesystem_error("cannot make a temporary folder", pattern,
                                                                   std::error_code(errno, std::generic_category()));
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

bool isRaw(const fs::path& url) {
    auto extension = url.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".raw";
}

} // namespace

std::vector<float> WaveformGenerator::monoSlice(const WAVSampleReader& reader, std::optional<double> startTime,
                                                std::optional<double> endTime) {
    std::vector<float> mono;
    const auto channels = std::size_t(std::max(reader.channels, 1));
    if (channels < 2) {
        mono = reader.samples;
    } else {
        const std::size_t frames = reader.samples.size() / channels;
        mono.resize(frames);
        for (std::size_t frame = 0; frame < frames; ++frame) {
            float sum = 0;
            for (std::size_t c = 0; c < channels; ++c) sum += reader.samples[frame * channels + c];
            mono[frame] = sum / float(channels);
        }
    }
    const std::size_t start = startTime ? position(reader.sampleRate, *startTime, mono.size()) : 0;
    const std::size_t end = endTime ? position(reader.sampleRate, *endTime, mono.size()) : mono.size();
    if (end < start) return {};
    return {mono.begin() + std::ptrdiff_t(start), mono.begin() + std::ptrdiff_t(end)};
}

WaveformGenerator::Peaks WaveformGenerator::peaks(const fs::path& url, int numPoints,
                                                  std::optional<double> startTime, std::optional<double> endTime) {
    const WAVSampleReader reader(url);
    const auto mono = monoSlice(reader, startTime, endTime);
    Peaks result{{}, reader.sampleRate, 0};
    const std::size_t count = mono.size();
    const std::size_t wanted = std::size_t(std::max(numPoints, 1));
    const std::size_t step = std::max<std::size_t>(1, count / wanted);
    for (std::size_t i = 0; i < wanted && i * step < count; ++i) {
        const auto first = mono.begin() + std::ptrdiff_t(i * step);
        const auto last = mono.begin() + std::ptrdiff_t(std::min((i + 1) * step, count));
        const auto [low, high] = std::minmax_element(first, last);
        result.waveform.push_back({*low, *high});
    }
    float largest = 0;
    for (const auto& peak : result.waveform) largest = std::max({largest, std::fabs(peak.min), std::fabs(peak.max)});
    if (largest > 0) {
        for (auto& peak : result.waveform) {
            peak.min /= largest;
            peak.max /= largest;
        }
    }
    result.numPoints = int(result.waveform.size());
    return result;
}

WaveformGenerator::Waveform WaveformGenerator::waveform(const fs::path& url, int numPoints,
                                                        std::optional<double> startTime,
                                                        std::optional<double> endTime, const FFmpegRunner& ffmpeg) {
    std::optional<ScratchFolder> scratch;
    fs::path wav = url;
    if (isRaw(url)) {
        scratch.emplace();
        wav = scratch->path / "morvane-raw.wav";
        ffmpeg.convertRawPCM(url, wav);
    }
    const WAVSampleReader reader(wav);
    const auto mono = monoSlice(reader, startTime, endTime);
    Waveform result{{}, reader.sampleRate, 0};
    const std::size_t count = std::min(mono.size(), std::size_t(std::max(numPoints, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        const double at = double(i) / double(count) * double(mono.size() - 1);
        result.wave.push_back(mono[std::size_t(at)]);
    }
    const float largest = largestMagnitude(result.wave);
    if (largest > 0)
        for (auto& value : result.wave) value /= largest;
    result.numPoints = int(count);
    return result;
}

} // namespace morvane
