#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/Extraction/WAVSampleReader.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace morvane {

// Overview data of an audio file for drawing, mixed down to one channel.
class WaveformGenerator {
public:
    struct Peak {
        float min = 0;
        float max = 0;
        bool operator==(const Peak&) const = default;
    };
    struct Peaks {
        std::vector<Peak> waveform;
        std::uint32_t sampleRate = 0;
        int numPoints = 0;
    };
    struct Waveform {
        std::vector<float> wave;
        std::uint32_t sampleRate = 0;
        int numPoints = 0;
    };

    // Min/max of `numPoints` (at least 1) equal blocks, normalised to the largest magnitude.
    static Peaks peaks(const std::filesystem::path& url, int numPoints, std::optional<double> startTime = {},
                       std::optional<double> endTime = {});
    // `numPoints` picked samples, normalised; ".raw" files (24-bit mono PCM) are converted by ffmpeg
    // first. The file is read on `pool`.
    static asio::awaitable<Waveform> waveform(std::filesystem::path url, int numPoints,
                                              std::optional<double> startTime, std::optional<double> endTime,
                                              FFmpegRunner ffmpeg,
                                              kadro::Executor pool = kadro::WorkerPool::shared());

    // The mono mix of the time range, whole (for short ranges).
    static std::vector<float> monoSlice(const WAVSampleReader& reader, std::optional<double> startTime,
                                        std::optional<double> endTime);

private:
    static Waveform pickedSamples(const std::filesystem::path& wav, int numPoints,
                                  std::optional<double> startTime, std::optional<double> endTime);
    using MonoBlock = std::function<void(std::span<const float>)>;
    // The mono mix of the time range, a block at a time.
    static void forEachMono(const WAVSampleReader& reader, std::optional<double> startTime,
                            std::optional<double> endTime, const MonoBlock& block);
    static std::size_t monoLength(const WAVSampleReader& reader, std::optional<double> startTime,
                                  std::optional<double> endTime);
};

} // namespace morvane
