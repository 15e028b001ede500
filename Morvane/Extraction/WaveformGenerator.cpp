/*
 * Reduces a time range of an audio file to a small set of normalised values for drawing. Both
 * forms mix the channels down through forEachMono and size their output beforehand with
 * monoLength: peaks keeps the lowest and highest value of each stretch, pickedSamples keeps single
 * samples at even distances. waveform is the asynchronous way to the latter; it first converts a
 * raw file into a scratch folder and then reads on the pool. Samples are streamed block by block,
 * so the whole range is never held unless monoSlice is asked for it.
 */
#include "Morvane/Extraction/WaveformGenerator.h"

#include "KadroShared/Core/Async/RunOn.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace fs = std::filesystem;

namespace morvane {
namespace {

// Turns a time into a frame index within 0 to `count`. At 44100 Hz, 0.5 seconds is frame 22050.
// The negated comparison also sends NaN to 0, and the upper bound is tested before the cast
// because an oversized double has no valid integer conversion.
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
        // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds
        // the real path.
        std::string pattern = (fs::temp_directory_path() / "morvane-raw-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw fs::filesystem_error("cannot make a temporary folder", pattern,
                                                                   std::error_code(errno, std::generic_category()));
        path = pattern;
    }
    ~ScratchFolder() {
        // The overload with an error code is used because an exception must not leave a
        // destructor; a failed removal is ignored.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

bool isRaw(const fs::path& url) {
    auto extension = url.extension().string();
    // Lower-cases the extension so that ".RAW" counts too. The unsigned char parameter matters, as
    // tolower is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".raw";
}

} // namespace

// Passes the range on as mono blocks in order. Mono input is forwarded without a copy; otherwise
// each frame becomes the mean of its channels, so 0.5 and -0.1 give 0.2. An empty or reversed
// range calls `block` not at all, and a block is valid only during the call.
void WaveformGenerator::forEachMono(const WAVSampleReader& reader, std::optional<double> startTime,
                                    std::optional<double> endTime, const MonoBlock& block) {
    const auto frames = std::size_t(reader.frameCount());
    const std::size_t start = startTime ? position(reader.sampleRate, *startTime, frames) : 0;
    const std::size_t end = endTime ? position(reader.sampleRate, *endTime, frames) : frames;
    if (end <= start) return;
    const auto channels = std::size_t(std::max(reader.channels, 1));
    std::vector<float> mono;
    reader.forEachBlock(start, end - start, [&](std::span<const float> samples) {
        if (channels < 2) return block(samples);
        mono.resize(samples.size() / channels);
        for (std::size_t frame = 0; frame < mono.size(); ++frame) {
            float sum = 0;
            for (std::size_t c = 0; c < channels; ++c) sum += samples[frame * channels + c];
            mono[frame] = sum / float(channels);
        }
        block(mono);
    });
}

// Must work out its bounds exactly as forEachMono does, since peaks and pickedSamples plan their
// output from this length before the samples arrive.
std::size_t WaveformGenerator::monoLength(const WAVSampleReader& reader, std::optional<double> startTime,
                                          std::optional<double> endTime) {
    const auto frames = std::size_t(reader.frameCount());
    const std::size_t start = startTime ? position(reader.sampleRate, *startTime, frames) : 0;
    const std::size_t end = endTime ? position(reader.sampleRate, *endTime, frames) : frames;
    return end > start ? end - start : 0;
}

std::vector<float> WaveformGenerator::monoSlice(const WAVSampleReader& reader, std::optional<double> startTime,
                                                std::optional<double> endTime) {
    std::vector<float> mono;
    forEachMono(reader, startTime, endTime, [&](std::span<const float> block) { mono.insert(mono.end(), block.begin(), block.end()); });
    return mono;
}

WaveformGenerator::Peaks WaveformGenerator::peaks(const fs::path& url, int numPoints,
                                                  std::optional<double> startTime, std::optional<double> endTime) {
    const WAVSampleReader reader(url);
    Peaks result{{}, reader.sampleRate, 0};
    const std::size_t count = monoLength(reader, startTime, endTime);
    const std::size_t wanted = std::size_t(std::max(numPoints, 1));
    // The integer division rounds down, and the minimum of 1 covers ranges shorter than `wanted`.
    // For 10 samples and 4 points, step is 2 and covered is 8, so the last two samples are
    // skipped; for 10 samples and 20 points, step is 1 and 10 points come out.
    const std::size_t step = std::max<std::size_t>(1, count / wanted);
    // Blocks of `step` samples from the start; samples past the last whole block are not looked at.
    const std::size_t covered = std::min(wanted, (count + step - 1) / step) * step;
    std::size_t at = 0;
    forEachMono(reader, startTime, endTime, [&](std::span<const float> block) {
        for (const float value : block) {
            if (at >= covered) return;
            // The first sample of a stretch opens its entry with itself as both minimum and
            // maximum. `at` runs on across blocks, so a stretch may span two of them.
            if (at % step == 0) result.waveform.push_back({value, value});
            auto& peak = result.waveform.back();
            peak.min = std::min(peak.min, value);
            peak.max = std::max(peak.max, value);
            ++at;
        }
    });
    float largest = 0;
    for (const auto& peak : result.waveform) largest = std::max({largest, std::fabs(peak.min), std::fabs(peak.max)});
    // One factor for all entries keeps their proportions and brings the largest magnitude to 1.
    // Silence stays as it is, which avoids dividing by zero.
    if (largest > 0) {
        for (auto& peak : result.waveform) {
            peak.min /= largest;
            peak.max /= largest;
        }
    }
    result.numPoints = int(result.waveform.size());
    return result;
}

asio::awaitable<WaveformGenerator::Waveform>
WaveformGenerator::waveform(fs::path url, int numPoints, std::optional<double> startTime,
                            std::optional<double> endTime, FFmpegRunner ffmpeg, kadro::Executor pool) {
    // Lives in the coroutine's frame, so the converted copy exists until the reading is over and
    // is removed on errors as well.
    std::optional<ScratchFolder> scratch;
    fs::path wav = url;
    if (isRaw(url)) {
        scratch.emplace();
        wav = scratch->path / "morvane-raw.wav";
        auto converting = ffmpeg.convertRawPCM(url, wav);
        co_await std::move(converting);
    }
    // The lambda refers to this frame's locals, so the result has to be awaited here before they
    // go.
    auto reading = kadro::runOn(pool, [&] { return pickedSamples(wav, numPoints, startTime, endTime); });
    co_return co_await std::move(reading);
}

WaveformGenerator::Waveform WaveformGenerator::pickedSamples(const fs::path& wav, int numPoints,
                                                             std::optional<double> startTime,
                                                             std::optional<double> endTime) {
    const WAVSampleReader reader(wav);
    Waveform result{{}, reader.sampleRate, 0};
    const std::size_t length = monoLength(reader, startTime, endTime);
    // Never more points than samples. An empty range gives a count of 0, so `length - 1` below is
    // not evaluated for it.
    const std::size_t count = std::min(length, std::size_t(std::max(numPoints, 0)));
    // The picked positions rise (and may repeat), so one pass over the samples finds them all.
    std::vector<std::size_t> picks;
    // For 100 samples and 4 points the positions are 0, 24, 49 and 74. For 4 samples and 4 points
    // they are 0, 0, 1 and 2, so a position can repeat.
    for (std::size_t i = 0; i < count; ++i) picks.push_back(std::size_t(double(i) / double(count) * double(length - 1)));
    std::size_t at = 0, next = 0;
    forEachMono(reader, startTime, endTime, [&](std::span<const float> block) {
        while (next < picks.size() && picks[next] < at + block.size()) result.wave.push_back(block[picks[next++] - at]);
        at += block.size();
    });
    const float largest = largestMagnitude(result.wave);
    if (largest > 0)
        for (auto& value : result.wave) value /= largest;
    result.numPoints = int(result.wave.size());
    return result;
}

} // namespace morvane
