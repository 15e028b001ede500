#pragma once
#include <exception>
#include <string>

namespace morvane {

// A file that WAVSampleReader cannot decode.
class WAVReadError : public std::exception {
public:
    enum class Case { notWAV, unsupportedFormat };

    static WAVReadError notWAV(std::string path) {
        return {Case::notWAV, path, "Failed to open audio file: " + path};
    }
    // `format` reads "format <tag>, <bits>-bit".
    static WAVReadError unsupportedFormat(std::string format) {
        return {Case::unsupportedFormat, format, "Unsupported WAV format: " + format};
    }

    Case errorCase() const noexcept { return case_; }
    const std::string& payload() const noexcept { return payload_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const WAVReadError& a, const WAVReadError& b) {
        return a.case_ == b.case_ && a.payload_ == b.payload_;
    }

private:
    WAVReadError(Case errorCase, std::string payload, std::string description)
        : case_(errorCase), payload_(std::move(payload)), description_(std::move(description)) {}
    Case case_;
    std::string payload_;
    std::string description_;
};

} // namespace morvane
