#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <cstdint>
#include <string>

namespace morvane {

enum class FFmpegFailure {
    failed,             // the tool ended with a non-zero status
    unparsableDuration, // ffprobe printed something other than one number
    timedOut,           // the tool passed its time-out and was killed
    refusedInput,       // an input that is not a regular file was never handed to the tool
};

struct FFmpegFailureValues {
    // The tool name (failed, timedOut), the printed text (unparsableDuration) or the path (refusedInput).
    std::string subject{};
    std::int32_t code = 0; // failed: the exit status
    bool operator==(const FFmpegFailureValues&) const = default;
};

// A failed ffmpeg or ffprobe run.
class FFmpegError : public kadro::CodedError<FFmpegFailure, FFmpegFailureValues> {
public:
    static FFmpegError failed(const std::string& tool, std::int32_t code) {
        return FFmpegError(Case::failed, {tool, code}, tool + " exited with code " + std::to_string(code));
    }
    static FFmpegError unparsableDuration(const std::string& text) {
        return FFmpegError(Case::unparsableDuration, {.subject = text},
                           "ffprobe returned no duration: '" + text + "'");
    }
    static FFmpegError timedOut(const std::string& tool) {
        return FFmpegError(Case::timedOut, {.subject = tool},
                           tool + " did not finish in time and was stopped");
    }
    static FFmpegError refusedInput(const std::string& path) {
        return FFmpegError(Case::refusedInput, {.subject = path}, "not a regular file: " + path);
    }

    std::int32_t code() const noexcept { return payload().code; }
    std::string description() const { return what(); }

private:
    using CodedError::CodedError;
};

} // namespace morvane
