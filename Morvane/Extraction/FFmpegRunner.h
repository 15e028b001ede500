#pragma once
#include "KadroShared/Core/Async/AsyncSemaphore.h"
#include "Morvane/Extraction/ExtractionError.h"

#include <asio/awaitable.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

// Runs ffmpeg and ffprobe as child processes with fixed argument vectors. Every run is a coroutine on
// the caller's executor that first waits for one of the process-wide tool slots, so no more tools run
// at once than `toolSlots` allows however many runs are asked for. A run has a time-out after which
// the tool is killed and reaped; cancelling the awaiting coroutine kills and reaps it too and ends the
// run with asio::error::operation_aborted. Tools read only regular files through ffmpeg's file
// protocol. A value: copies may be used from many threads; each stays alive while its runs do.
class FFmpegRunner {
public:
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

    asio::awaitable<double> probeDuration(std::filesystem::path file) const;
    asio::awaitable<void> trimAudio(std::filesystem::path input, std::filesystem::path output,
                                    std::int64_t startSample, std::int64_t endSample) const;
    // Converts to 24-bit PCM; `sampleRate` resamples, its absence keeps the source's rate.
    asio::awaitable<void> convertMXFToWAV(std::filesystem::path input, std::filesystem::path output,
                                          std::optional<double> startSeconds,
                                          std::optional<double> durationSeconds,
                                          std::optional<int> sampleRate = std::nullopt) const;
    asio::awaitable<void> concatenateAudio(std::vector<std::filesystem::path> inputs,
                                           std::vector<SampleRange> clipRanges,
                                           std::vector<std::int64_t> overlaps, int sampleRate,
                                           std::filesystem::path output) const;
    // Headerless signed 24-bit little-endian mono PCM at `sampleRate` into the output's format.
    asio::awaitable<void> convertRawPCM(std::filesystem::path input, std::filesystem::path output,
                                        int sampleRate = 48000) const;

    // The bound on tools running at once in this process: one slot per core, at least two.
    static const kadro::AsyncSemaphore& toolSlots();

    // "-i" with the input read through the file protocol only, by absolute path, so a name can never
    // pick a protocol.
    static std::vector<std::string> inputArguments(const std::filesystem::path& input);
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

    // The errno value of a failed write that a tool's standard error names (a full disk, an I/O error).
    static std::optional<int> writeError(std::string_view printed);
    // Reads duration text as ffprobe prints it; throws unparsableDuration.
    static double parseDuration(const std::string& text);
    // The tool lookup: beside `programFolder`, then the search path, else the bare name.
    static std::string find(const std::string& name, const std::filesystem::path& programFolder);

private:
    // Runs `tool` in a slot and returns what it printed on standard output.
    asio::awaitable<std::string> run(std::string tool, std::vector<std::string> arguments) const;

    std::string ffmpegPath_;
    std::string ffprobePath_;
    Duration timeout_;
};

} // namespace morvane
