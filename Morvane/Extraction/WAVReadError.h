#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace morvane {

enum class WAVReadFailure { notWAV, unsupportedFormat };

// A file that WAVSampleReader cannot decode; the payload is its path or its format.
class WAVReadError : public kadro::CodedError<WAVReadFailure, std::string> {
public:
    static WAVReadError notWAV(const std::string& path) {
        return WAVReadError(Case::notWAV, path, "Failed to open audio file: " + path);
    }
    // `format` reads "format <tag>, <bits>-bit".
    static WAVReadError unsupportedFormat(const std::string& format) {
        return WAVReadError(Case::unsupportedFormat, format, "Unsupported WAV format: " + format);
    }

private:
    using CodedError::CodedError;
};

} // namespace morvane
