/*
 * Runs ffmpeg and ffprobe as child processes and turns their outcome into a value or an
 * ExtractionError. Each public operation checks its inputs, has an argument list built, and goes
 * through run to runTool, which waits for one of the slots shared by all runners before launching.
 * The argument builders start nothing and can be used on their own. Tool paths are settled once in
 * the constructor, and one time-out applies to both tools.
 */
#include "Morvane/Extraction/FFmpegRunner.h"

#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "Morvane/Extraction/ExtractionCancelled.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <map>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace fs = std::filesystem;

namespace morvane {
namespace {

// Limits what the tools print on stderr to errors, which runTool forwards and searches for failed
// writes.
const std::vector<std::string> quiet = {"-hide_banner", "-loglevel", "error"};

std::vector<std::string> withQuiet(std::initializer_list<std::string> rest) {
    auto list = quiet;
    list.insert(list.end(), rest);
    return list;
}

void appendInput(std::vector<std::string>& list, const fs::path& input) {
    const auto arguments = FFmpegRunner::inputArguments(input);
    list.insert(list.end(), arguments.begin(), arguments.end());
}

// The explicit protocol keeps a colon in a file name from being read as one: a:b.wav in /tmp
// becomes file:/tmp/a:b.wav. It also keeps a leading dash from looking like an option.
std::string outputName(const fs::path& output) { return "file:" + fs::absolute(output).string(); }

// Links are followed, so a link to a regular file passes. A folder, a pipe, a device, a missing
// file or one whose status cannot be read is refused.
void requireRegularFile(const fs::path& input) {
    std::error_code error;
    if (!fs::is_regular_file(fs::status(input, error))) throw ExtractionError::refusedInput(input.string());
}

std::string fixed6(double value) {
    // "%.6f" with a full stop whatever the process locale.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    // uselocale changes only the calling thread, so other threads keep their formatting, and the
    // previous locale must be put back before returning. With a decimal comma, 0.5 would otherwise
    // print as 0,500000, and a comma separates filters in an ffmpeg graph.
    const locale_t previous = uselocale(cLocale);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    uselocale(previous);
    return buffer;
}

// The type check is needed because access also grants X_OK for directories that may be searched.
bool isExecutableFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::status(path, error)) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> searchPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // For "/a:/b", of length 5, start takes the values 0 and 3, then 6, which ends the loop. The
    // last folder needs no colon after it, because a failed find is capped to the length.
    while (start <= folders.size()) {
        const auto end = std::min(folders.find(':', start), folders.size());
        const fs::path folder = folders.substr(start, end - start);
        // Empty and relative entries are skipped, so a tool is never picked up from the current
        // directory by way of PATH.
        if (folder.is_absolute() && isExecutableFile(folder / name)) return (folder / name).string();
        start = end + 1;
    }
    return std::nullopt;
}

// The folder of the running executable, or an empty path when the link cannot be read, which find
// takes as no folder to look in.
fs::path programFolder() {
    std::error_code error;
    const auto self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

// Tool names become absolute paths; a name that resolves nowhere stays as it is and fails at launch.
std::string absoluteTool(const std::string& tool) {
    // A name with a slash is resolved against the current directory at this moment, so a later
    // change of directory does not affect it. A bare name is looked up in PATH.
    if (tool.empty()) return tool;
    if (tool.find('/') != std::string::npos) return fs::absolute(tool).lexically_normal().string();
    return searchPath(tool).value_or(tool);
}

std::map<std::string, std::string> inheritedEnvironment() {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        // Only the first equals sign separates, so A=1=2 gives A the value 1=2. Entries without a
        // name are dropped, and of two entries with the same name the first is kept.
        const auto equals = text.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        environment.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return environment;
}

// Runs the tool once it has a slot; a tool killed because the caller cancelled ends the run as
// cancelled, one killed at its time-out as timed out.
asio::awaitable<kadro::HelperProcess::Exited> runTool(std::string tool, std::vector<std::string> arguments,
                                                      FFmpegRunner::Duration timeout) {
    auto slot = co_await FFmpegRunner::toolSlots().acquire();
    co_await throwIfCancelled(); // a slot granted as the cancellation came starts nothing
    kadro::HelperProcess process(tool, std::move(arguments), inheritedEnvironment());
    auto result = co_await process.run(timeout);
    // The slot is given back as soon as the tool has ended, so handling its result does not hold
    // up the next run.
    slot.release();
    const auto name = fs::path(tool).filename().string();
    auto* exited = std::get_if<kadro::HelperProcess::Exited>(&result);
    // No exit status means the tool was killed. Cancellation is tested first, so that a cancelled
    // run is not reported as timed out.
    if (!exited) {
        co_await throwIfCancelled();
        throw ExtractionError::timedOut(name);
    }
    if (!exited->stderr.empty()) std::fputs(exited->stderr.c_str(), stderr);
    // A tool may end with status 0 after a failed write; what it printed tells.
    if (const auto error = FFmpegRunner::writeError(exited->stderr)) throw ExtractionError::writeFailed(name, *error);
    // Tested after the write error, so a full disk is reported as writeFailed with its errno value
    // even when the status is non-zero too.
    if (exited->status != 0) throw ExtractionError::failed(name, exited->status);
    co_return std::move(*exited);
}

} // namespace

// Searches for the message of each listed error in turn and returns the first found: a line
// containing "No space left on device" gives ENOSPC. An error outside the list goes unrecognized
// and is left to the exit status.
std::optional<int> FFmpegRunner::writeError(std::string_view printed) {
    // The tools print a system error as its strerror text.
    for (const int error : {ENOSPC, EDQUOT, EIO, EFBIG, EROFS})
        if (printed.find(std::strerror(error)) != std::string_view::npos) return error;
    return std::nullopt;
}

// A path given by the caller wins, and the search runs only without one. Neither tool has to exist
// at this point; a missing one shows when it is launched.
FFmpegRunner::FFmpegRunner(std::optional<std::string> ffmpegPath, std::optional<std::string> ffprobePath,
                           Duration timeout)
    : ffmpegPath_(absoluteTool(ffmpegPath ? *ffmpegPath : find("ffmpeg", programFolder()))),
      ffprobePath_(absoluteTool(ffprobePath ? *ffprobePath : find("ffprobe", programFolder()))),
      timeout_(timeout) {}

// For the folder /opt/k and the name ffmpeg, tries /opt/k/bin/ffmpeg, then /opt/k/ffmpeg, then
// PATH. If none is executable, the bare name is returned.
std::string FFmpegRunner::find(const std::string& name, const fs::path& folder) {
    if (!folder.empty()) {
        for (const auto& candidate : {folder / "bin" / name, folder / name}) {
            if (isExecutableFile(candidate)) return candidate.string();
        }
    }
    return searchPath(name).value_or(name);
}

double FFmpegRunner::parseDuration(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    const std::string trimmed = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    char* end = nullptr;
    const double value = strtod_l(trimmed.c_str(), &end, cLocale);
    // The whole trimmed text must be a number: "12.5\n" gives 12.5, while "N/A" and "12.5 s" throw
    // because parsing stops before the end. Empty text needs its own test, since there the parser
    // stops exactly at the end.
    if (trimmed.empty() || end != trimmed.c_str() + trimmed.size()) throw ExtractionError::unparsableDuration(trimmed);
    return value;
}

// The whitelist keeps an input that refers to other media, such as a playlist, from opening
// network addresses. It has to precede -i, because ffmpeg applies options to the file named after
// them.
std::vector<std::string> FFmpegRunner::inputArguments(const fs::path& input) {
    return {"-protocol_whitelist", "file", "-i", "file:" + fs::absolute(input).string()};
}

// Has ffprobe print the bare duration with no key or section around it, which is the form
// parseDuration accepts.
std::vector<std::string> FFmpegRunner::probeArguments(const fs::path& file) {
    auto list = withQuiet({"-show_entries", "format=duration", "-of", "default=noprint_wrappers=1:nokey=1",
                           "-protocol_whitelist", "file"});
    list.push_back("file:" + fs::absolute(file).string());
    return list;
}

// The end is exclusive: 48000 and 96000 keep samples 48000 to 95999. Resetting the timestamps
// makes the output start at zero rather than at the cut, and -y lets an existing output be
// replaced without a question.
std::vector<std::string> FFmpegRunner::trimArguments(const fs::path& input, const fs::path& output,
                                                     std::int64_t startSample, std::int64_t endSample) {
    auto list = withQuiet({"-y"});
    appendInput(list, input);
    list.insert(list.end(), {"-af",
                             "atrim=start_sample=" + std::to_string(startSample) +
                                 ":end_sample=" + std::to_string(endSample) + ",asetpts=PTS-STARTPTS",
                             "-acodec", "pcm_s24le", outputName(output)});
    return list;
}

std::vector<std::string> FFmpegRunner::convertArguments(const fs::path& input, const fs::path& output,
                                                        std::optional<double> startSeconds,
                                                        std::optional<double> durationSeconds,
                                                        std::optional<int> sampleRate) {
    auto list = withQuiet({"-threads", "0", "-y"});
    // Placed before the input, -ss seeks in the source; -t, placed after it, limits the output. A
    // start of 2 and a duration of 1.5 therefore take seconds 2 to 3.5. A value that is not given
    // leaves its option out.
    if (startSeconds) list.insert(list.end(), {"-ss", fixed6(*startSeconds)});
    appendInput(list, input);
    list.insert(list.end(), {"-vn", "-acodec", "pcm_s24le"});
    if (sampleRate) list.insert(list.end(), {"-ar", std::to_string(*sampleRate)});
    if (durationSeconds) list.insert(list.end(), {"-t", fixed6(*durationSeconds)});
    list.push_back(outputName(output));
    return list;
}

// Each range is a start and a length in samples, and range i belongs to input i. An overlap
// shortens the end of its clip; clips beyond the overlap list keep their full length. At 48000,
// the range {0, 96000} with an overlap of 24000 keeps 72000 samples, written as start=0.000000 and
// duration=1.500000. The rate is a divisor and must not be zero.
std::string FFmpegRunner::concatenateGraph(const std::vector<SampleRange>& clipRanges,
                                           const std::vector<std::int64_t>& overlaps, int sampleRate) {
    std::string graph;
    std::string labels;
    const double rate = sampleRate;
    for (std::size_t i = 0; i < clipRanges.size(); ++i) {
        const auto [start, length] = clipRanges[i];
        const auto kept = i < overlaps.size() ? length - overlaps[i] : length;
        const auto label = "[a" + std::to_string(i) + "]";
        graph += "[" + std::to_string(i) + ":a]atrim=start=" + fixed6(double(start) / rate) +
                 ":duration=" + fixed6(double(kept) / rate) + ",asetpts=PTS-STARTPTS" + label + ";";
        labels += label;
    }
    // For two clips the graph ends in [a0][a1]concat=n=2:v=0:a=1, so the order of the labels is
    // the order of playback.
    return graph + labels + "concat=n=" + std::to_string(clipRanges.size()) + ":v=0:a=1";
}

std::vector<std::string> FFmpegRunner::rawPCMArguments(const fs::path& input, const fs::path& output,
                                                       int sampleRate) {
    // Raw data has no header, so its sample format, rate and single channel must be stated, and
    // before the input for them to describe it.
    auto list = withQuiet({"-threads", "0", "-f", "s24le", "-ar", std::to_string(sampleRate), "-ac", "1"});
    appendInput(list, input);
    list.insert(list.end(), {"-y", outputName(output)});
    return list;
}

const kadro::AsyncSemaphore& FFmpegRunner::toolSlots() {
    // One run per core the process may use. Never destroyed: a permit may still be given back while the
    // process exits.
    static const auto* slots = new kadro::AsyncSemaphore(std::max(2u, kadro::WorkerPool::cores()));
    return *slots;
}

asio::awaitable<double> FFmpegRunner::probeDuration(fs::path file) const {
    requireRegularFile(file);
    auto probing = run(ffprobePath_, probeArguments(file));
    co_return parseDuration(co_await std::move(probing));
}

asio::awaitable<void> FFmpegRunner::trimAudio(fs::path input, fs::path output, std::int64_t startSample,
                                              std::int64_t endSample) const {
    requireRegularFile(input);
    auto trimming = run(ffmpegPath_, trimArguments(input, output, startSample, endSample));
    co_await std::move(trimming);
}

asio::awaitable<void> FFmpegRunner::convertMXFToWAV(fs::path input, fs::path output,
                                                    std::optional<double> startSeconds,
                                                    std::optional<double> durationSeconds,
                                                    std::optional<int> sampleRate) const {
    requireRegularFile(input);
    auto converting =
        run(ffmpegPath_, convertArguments(input, output, startSeconds, durationSeconds, sampleRate));
    co_await std::move(converting);
}

asio::awaitable<void> FFmpegRunner::concatenateAudio(std::vector<fs::path> inputs,
                                                     std::vector<SampleRange> clipRanges,
                                                     std::vector<std::int64_t> overlaps, int sampleRate,
                                                     fs::path output) const {
    // Bad arguments are reported as a failure with code -1 although no tool was started. Having
    // fewer ranges than inputs is refused, since the first range and the copy below rely on one
    // for each input.
    if (inputs.empty() || clipRanges.size() < inputs.size() || sampleRate <= 0)
        throw ExtractionError::failed("ffmpeg", -1);
    for (const auto& input : inputs)
        requireRegularFile(input);
    // A single input needs no filter graph. Its start and length become a start and an end: {1000,
    // 500} is trimmed from 1000 to 1500.
    if (inputs.size() == 1) {
        const auto [start, length] = clipRanges.front();
        auto trimming = run(ffmpegPath_, trimArguments(inputs.front(), output, start, start + length));
        co_await std::move(trimming);
        co_return;
    }
    auto list = withQuiet({"-y"});
    for (const auto& input : inputs)
        appendInput(list, input);
    // Surplus ranges are dropped, because the graph would otherwise name inputs that were never
    // given to ffmpeg.
    const std::vector<SampleRange> used(clipRanges.begin(), clipRanges.begin() + std::ptrdiff_t(inputs.size()));
    list.insert(list.end(), {"-filter_complex", concatenateGraph(used, overlaps, sampleRate), "-acodec",
                             "pcm_s24le", outputName(output)});
    auto joining = run(ffmpegPath_, std::move(list));
    co_await std::move(joining);
}

asio::awaitable<void> FFmpegRunner::convertRawPCM(fs::path input, fs::path output, int sampleRate) const {
    requireRegularFile(input);
    auto converting = run(ffmpegPath_, rawPCMArguments(input, output, sampleRate));
    co_await std::move(converting);
}

// Returns what the tool printed on stdout, which only probeDuration reads; the other operations
// leave their result in the output file.
asio::awaitable<std::string> FFmpegRunner::run(std::string tool, std::vector<std::string> arguments) const {
    auto running = runTool(std::move(tool), std::move(arguments), timeout_);
    auto exited = co_await std::move(running);
    co_return std::move(exited.stdout);
}

} // namespace morvane
