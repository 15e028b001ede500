#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace morvane {

enum class ExtractionFailure {
    // a file that WAVSampleReader cannot decode
    notWAV,            // the path
    unsupportedFormat, // the format, "format <tag>, <bits>-bit"
    // a failed ffmpeg or ffprobe run
    failed,             // the tool ended with a non-zero status
    unparsableDuration, // ffprobe printed something other than one number
    timedOut,           // the tool passed its time-out and was killed
    refusedInput,       // an input that is not a regular file was never handed to the tool
    writeFailed,        // the tool reported that writing its output failed, whatever its status
};

struct ExtractionFailureValues {
    // The path or format (notWAV, unsupportedFormat), the tool name (failed, timedOut, writeFailed), the printed
    // text (unparsableDuration) or the path (refusedInput).
    std::string subject{};
    std::int32_t code = 0; // failed: the exit status; writeFailed: the errno value
    bool operator==(const ExtractionFailureValues&) const = default;
};

// The error of reading and converting audio for extraction.
class ExtractionError : public kadro::CodedError<ExtractionFailure, ExtractionFailureValues> {
public:
    static ExtractionError notWAV(const std::string& path) {
        return ExtractionError(Case::notWAV, {.subject = path}, "Failed to open audio file: " + path);
    }
    static ExtractionError unsupportedFormat(const std::string& format) {
        return ExtractionError(Case::unsupportedFormat, {.subject = format}, "Unsupported WAV format: " + format);
    }
    static ExtractionError failed(const std::string& tool, std::int32_t code) {
        return ExtractionError(Case::failed, {tool, code}, tool + " exited with code " + std::to_string(code));
    }
    static ExtractionError unparsableDuration(const std::string& text) {
        return ExtractionError(Case::unparsableDuration, {.subject = text},
                               "ffprobe returned no duration: '" + text + "'");
    }
    static ExtractionError timedOut(const std::string& tool) {
        return ExtractionError(Case::timedOut, {.subject = tool}, tool + " did not finish in time and was stopped");
    }
    static ExtractionError refusedInput(const std::string& path) {
        return ExtractionError(Case::refusedInput, {.subject = path}, "not a regular file: " + path);
    }

    static ExtractionError writeFailed(const std::string& tool, std::int32_t error) {
        return ExtractionError(Case::writeFailed, {tool, error},
                               tool + " could not write its output (" + std::strerror(error) + ")");
    }

    const std::string& subject() const noexcept { return payload().subject; }
    std::int32_t code() const noexcept { return payload().code; }
    std::string description() const { return what(); }

private:
    using CodedError::CodedError;
};

} // namespace morvane
