#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace norvi::editor {

// A failed load; the status is the decoding library's error number of the failing call.
class AudioFileLoadingError : public std::exception {
public:
    enum class Case { couldNotOpen, couldNotReadFormat, couldNotSetClientFormat, couldNotReadLength, readFailed };

    AudioFileLoadingError(Case errorCase, std::int32_t status);

    static AudioFileLoadingError couldNotOpen(std::int32_t status) { return {Case::couldNotOpen, status}; }
    static AudioFileLoadingError couldNotReadFormat(std::int32_t status) { return {Case::couldNotReadFormat, status}; }
    static AudioFileLoadingError couldNotSetClientFormat(std::int32_t status) {
        return {Case::couldNotSetClientFormat, status};
    }
    static AudioFileLoadingError couldNotReadLength(std::int32_t status) { return {Case::couldNotReadLength, status}; }
    static AudioFileLoadingError readFailed(std::int32_t status) { return {Case::readFailed, status}; }

    Case errorCase() const noexcept { return case_; }
    std::int32_t status() const noexcept { return status_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const AudioFileLoadingError& a, const AudioFileLoadingError& b) {
        return a.case_ == b.case_ && a.status_ == b.status_;
    }

private:
    Case case_;
    std::int32_t status_;
    std::string description_;
};

} // namespace norvi::editor
