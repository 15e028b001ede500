#pragma once
// Playable copies of media files (meant for MXF): 16-bit mono WAV written by the bundled ffmpeg into
// one private temporary folder, remembered per source path for the converter's life.
#include "KadroApp/PTX/AudioFileConverting.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Config/BundledTools.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kadro {

class FFmpegAudioConverter final : public AudioFileConverting {
public:
    static constexpr Duration timeout = std::chrono::seconds(120);

    // Calls run one at a time on a strand of `executor`, which each gives up while ffmpeg runs.
    FFmpegAudioConverter(const BundledTools& tools, Executor executor,
                         std::shared_ptr<Clock> clock = ContinuousClock::shared());

    // Never throws for a failed conversion: each failure is logged on the audio channel and gives none.
    // A cached copy whose file has gone is made again.
    asio::awaitable<std::optional<std::string>> playableCopy(std::string sourcePath) override;

    const std::filesystem::path& ffmpeg() const noexcept { return ffmpeg_; }

    // ffmpeg's arguments: the source read as a file by absolute path, mixed to one 16-bit channel.
    static std::vector<std::string> arguments(const std::filesystem::path& source,
                                              const std::filesystem::path& output);

private:
    asio::awaitable<std::optional<std::string>> convert(std::string sourcePath);
    // "<source name without extension>_<n>.wav" in the copies' folder, made on first use. The number
    // is the count of copies plus one, moved past names held by a copy or a conversion in flight.
    std::filesystem::path reserveOutput(const std::filesystem::path& source);
    bool isHeld(const std::filesystem::path& output) const;

    Strand strand_;
    std::shared_ptr<Clock> clock_;
    std::filesystem::path ffmpeg_;
    std::optional<std::filesystem::path> folder_;
    std::map<std::string, std::string> copies_;
    std::set<std::filesystem::path> inFlight_;
};

} // namespace kadro
