/*
 * Runs ffmpeg to make a WAV copy of a media file and remembers the result by source path. A
 * request moves to the strand, looks in the cache, reserves an output name, waits for a tool slot
 * and then for the process. The cache, the reserved names and the folder have no lock: they are
 * touched only on the strand, and other requests may change them during each wait.
 */
#include "KadroApp/PTX/FFmpegAudioConverter.h"

#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Async/HelperProcessError.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "Morvane/Extraction/FFmpegRunner.h"

namespace fs = std::filesystem;

namespace kadro {
namespace {

// The error_code overload does not throw: a path that cannot be examined counts as missing.
bool copyExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// Gives a reserved output name back on every way out of a conversion.
class OutputHold {
public:
    // Keeps a reference, so the set must outlive the hold. Copying is deleted because a second
    // destructor would free the name too early.
    OutputHold(std::set<fs::path>& held, fs::path output) : held_(held), output_(std::move(output)) {
        held_.insert(output_);
    }
    ~OutputHold() { held_.erase(output_); }
    OutputHold(const OutputHold&) = delete;
    OutputHold& operator=(const OutputHold&) = delete;

private:
    std::set<fs::path>& held_;
    fs::path output_;
};

std::string secondsText(Duration duration) {
    return decimalText(std::chrono::duration_cast<std::chrono::seconds>(duration).count()) + " s";
}

} // namespace

FFmpegAudioConverter::FFmpegAudioConverter(const BundledTools& tools, Executor executor,
                                           std::shared_ptr<Clock> clock)
    : strand_(asio::make_strand(std::move(executor))), clock_(std::move(clock)),
      ffmpeg_(tools.tool("ffmpeg")) {}

std::vector<std::string> FFmpegAudioConverter::arguments(const fs::path& source, const fs::path& output) {
    std::vector<std::string> list = {"-hide_banner", "-loglevel", "error"};
    const auto input = morvane::FFmpegRunner::inputArguments(source);
    list.insert(list.end(), input.begin(), input.end());
    // The "file:" prefix keeps a colon in the path from being read as a protocol. -y lets ffmpeg
    // replace a file left by a failed conversion, whose name may be given out again.
    list.insert(list.end(),
                {"-ac", "1", "-sample_fmt", "s16", "-y", "file:" + fs::absolute(output).string()});
    return list;
}

asio::awaitable<std::optional<std::string>> FFmpegAudioConverter::playableCopy(std::string sourcePath) {
    auto converting = convert(std::move(sourcePath));
    auto onStrand = isolated(Executor(strand_), std::move(converting));
    co_return co_await std::move(onStrand);
}

// The cache is keyed by source, so finding an output name takes a scan of its values.
bool FFmpegAudioConverter::isHeld(const fs::path& output) const {
    if (inFlight_.count(output)) return true;
    for (const auto& [source, copy] : copies_)
        if (copy == output.string()) return true;
    return false;
}

// With an empty cache, take.mxf from two folders at once gives take_1.wav, then take_2.wav, as the
// first is in flight. The name is only chosen here: the caller must hold it before its next wait.
fs::path FFmpegAudioConverter::reserveOutput(const fs::path& source) {
    if (!folder_) folder_ = ImportTempFiles::directory();
    const auto base = source.filename().stem().string();
    auto number = static_cast<std::int64_t>(copies_.size()) + 1;
    auto output = *folder_ / (base + "_" + decimalText(number) + ".wav");
    while (isHeld(output))
        output = *folder_ / (base + "_" + decimalText(++number) + ".wav");
    return output;
}

// Runs on the strand; every resumption after a wait is back on it.
asio::awaitable<std::optional<std::string>> FFmpegAudioConverter::convert(std::string sourcePath) {
    if (const auto cached = copies_.find(sourcePath); cached != copies_.end()) {
        if (copyExists(cached->second)) co_return cached->second;
        // Dropping the entry also frees its output name.
        copies_.erase(cached);
    }
    const fs::path source = sourcePath;
    const auto name = source.filename().string();
    if (!copyExists(source)) {
        Log::audio().error("[MXF] Not found: " + sourcePath);
        co_return std::nullopt;
    }
    fs::path output;
    try {
        output = reserveOutput(source);
    } catch (const std::exception& error) {
        Log::audio().error("[MXF] Could not convert " + name + ": " + error.what());
        co_return std::nullopt;
    }
    // Held until the coroutine ends, by result, exception or cancellation. On success the cache
    // entry is added first, so the name is never free in between.
    OutputHold hold(inFlight_, output);

    auto slot = co_await morvane::FFmpegRunner::toolSlots().acquire();
    HelperProcess process(ffmpeg_, arguments(source, output), {}, clock_);
    HelperProcess::Outcome outcome;
    try {
        outcome = co_await process.run(timeout);
    } catch (const HelperProcessError& error) {
        Log::audio().error("[MXF] Could not convert " + name + ": " + error.url().string() +
                           " cannot be started");
        co_return std::nullopt;
    }
    // Given back once ffmpeg has ended, since the rest only judges the result.
    slot.release();

    const auto* exited = std::get_if<HelperProcess::Exited>(&outcome);
    if (!exited) {
        // A run that ended without an exit status is logged as a timeout, unless the request was
        // cancelled, which is no failure to report.
        const auto state = co_await asio::this_coro::cancellation_state;
        if (!isCancelled(state))
            Log::audio().error("[MXF] ffmpeg killed after " + secondsText(timeout) + " on " + name);
        co_return std::nullopt;
    }
    // A zero status alone is not enough: the output file must be there too.
    if (exited->status != 0 || !copyExists(output)) {
        Log::audio().error("[MXF] ffmpeg exited with " + decimalText(exited->status) + " on " + name + ": " +
                           std::string(UnicodeText::trimmed(exited->stderr)));
        co_return std::nullopt;
    }
    // Only successes are remembered, so a failed source is tried afresh on the next request.
    copies_[sourcePath] = output.string();
    Log::audio().info("[MXF] " + name + " → " + output.filename().string());
    co_return output.string();
}

} // namespace kadro
