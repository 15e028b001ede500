#pragma once
#include "Morvane/Extraction/WAVReadError.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace morvane {

// An uncompressed WAV file loaded whole into floats in -1...1, channels interleaved.
class WAVSampleReader {
public:
    using ReadError = WAVReadError;

    // Throws std::filesystem::filesystem_error when the file cannot be read, ReadError otherwise.
    explicit WAVSampleReader(const std::filesystem::path& url);
    // Decodes the bytes of a whole file; `path` names it in errors.
    WAVSampleReader(const std::vector<std::uint8_t>& bytes, const std::string& path);

    std::uint32_t sampleRate = 48000;
    int channels = 1;
    std::vector<float> samples;
};

} // namespace morvane
