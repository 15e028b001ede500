#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace morvane {

// A failed ffmpeg or ffprobe run.
class FFmpegError : public std::exception {
public:
    enum class Case {
        failed,             // the tool ended with a non-zero status
        unparsableDuration, // ffprobe printed something other than one number
        timedOut,           // the tool passed its time-out and was killed
        refusedInput,       // an input that is not a regular file was never handed to the tool
    };

    static FFmpegError failed(std::string tool, std::int32_t code);
    static FFmpegError unparsableDuration(std::string text);
    static FFmpegError timedOut(std::string tool);
    static FFmpegError refusedInput(std::string path);

    Case errorCase() const noexcept { return case_; }
    // The tool name (failed, timedOut), the printed text (unparsableDuration) or the path (refusedInput).
    const std::string& payload() const noexcept { return payload_; }
    std::int32_t code() const noexcept { return code_; }
    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const FFmpegError& a, const FFmpegError& b) {
        return a.case_ == b.case_ && a.payload_ == b.payload_ && a.code_ == b.code_;
    }

private:
    FFmpegError(Case errorCase, std::string payload, std::int32_t code, std::string description)
        : case_(errorCase), payload_(std::move(payload)), code_(code), description_(std::move(description)) {}
    Case case_;
    std::string payload_;
    std::int32_t code_ = 0;
    std::string description_;
};

} // namespace morvane
