#pragma once
#include "Morvane/Extraction/FFmpegError.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvane {

// Runs ffmpeg and ffprobe as child processes with fixed argument vectors. Every run blocks its
// thread, has a time-out after which the tool is killed and reaped, and reads only regular files
// through ffmpeg's file protocol. A value without shared state: copies may run on many threads.
class FFmpegRunner {
public:
    using FFmpegError = morvane::FFmpegError;
    using Duration = std::chrono::nanoseconds;
    // (first sample, sample count)
    using SampleRange = std::pair<std::int64_t, std::int64_t>;

    static constexpr Duration defaultTimeout = std::chrono::minutes(10);

    // An absent path is looked up beside the running program ("bin/<name>", then "<name>") and
    // then on the search path; a relative path is made absolute against the working folder.
    explicit FFmpegRunner(std::optional<std::string> ffmpegPath = std::nullopt,
                          std::optional<std::string> ffprobePath = std::nullopt,
                          Duration timeout = defaultTimeout);

    const std::string& ffmpegPath() const noexcept { return ffmpegPath_; }
    const std::string& ffprobePath() const noexcept { return ffprobePath_; }
    Duration timeout() const noexcept { return timeout_; }

    double probeDuration(const std::filesystem::path& file) const;
    void trimAudio(const std::filesystem::path& input, const std::filesystem::path& output,
                   std::int64_t startSample, std::int64_t endSample) const;
    // Converts to 24-bit PCM; `sampleRate` resamples, its absence keeps the source's rate.
    void convertMXFToWAV(const std::filesystem::path& input, const std::filesystem::path& output,
                         std::optional<double> startSeconds, std::optional<double> durationSeconds,
                         std::optional<int> sampleRate = std::nullopt) const;
    void concatenateAudio(const std::vector<std::filesystem::path>& inputs,
                          const std::vector<SampleRange>& clipRanges, const std::vector<std::int64_t>& overlaps,
                          int sampleRate, const std::filesystem::path& output) const;
    // Headerless signed 24-bit little-endian mono PCM at `sampleRate` into the output's format.
    void convertRawPCM(const std::filesystem::path& input, const std::filesystem::path& output,
                       int sampleRate = 48000) const;

    // The argument vectors (after the tool's name), exposed for inspection.
    static std::vector<std::string> probeArguments(const std::filesystem::path& file);
    static std::vector<std::string> trimArguments(const std::filesystem::path& input,
                                                  const std::filesystem::path& output, std::int64_t startSample,
                                                  std::int64_t endSample);
    static std::vector<std::string> convertArguments(const std::filesystem::path& input,
                                                     const std::filesystem::path& output,
                                                     std::optional<double> startSeconds,
                                                     std::optional<double> durationSeconds,
                                                     std::optional<int> sampleRate);
    static std::string concatenateGraph(const std::vector<SampleRange>& clipRanges,
                                        const std::vector<std::int64_t>& overlaps, int sampleRate);
    static std::vector<std::string> rawPCMArguments(const std::filesystem::path& input,
                                                    const std::filesystem::path& output, int sampleRate);

    // Reads duration text as ffprobe prints it; throws unparsableDuration.
    static double parseDuration(const std::string& text);
    // The tool lookup: beside `programFolder`, then the search path, else the bare name.
    static std::string find(const std::string& name, const std::filesystem::path& programFolder);

private:
    void run(const std::string& tool, const std::vector<std::string>& arguments) const;
    std::string runCapturing(const std::string& tool, const std::vector<std::string>& arguments) const;

    std::string ffmpegPath_;
    std::string ffprobePath_;
    Duration timeout_;
};

} // namespace morvane
