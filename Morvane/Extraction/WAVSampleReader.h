#pragma once
#include "Morvane/Extraction/ExtractionError.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvane {

// An uncompressed WAV file read as floats in -1...1, channels interleaved. Opening reads only the
// chunk headers; samples are decoded from the file a block at a time as they are asked for, so
// memory stays at one block whatever the file's length. One thread at a time.
class WAVSampleReader {
public:
    using ReadError = ExtractionError; // its notWAV and unsupportedFormat cases
    using Block = std::function<void(std::span<const float> interleaved)>;

    // Frames decoded per block.
    static constexpr std::size_t blockFrames = 16384;

    // Throws std::filesystem::filesystem_error when the file cannot be read, ReadError otherwise.
    explicit WAVSampleReader(const std::filesystem::path& url);
    // Decodes the bytes of a whole file held in memory; `path` names it in errors.
    WAVSampleReader(std::vector<std::uint8_t> bytes, const std::string& path);

    std::uint32_t sampleRate = 48000;
    int channels = 1;

    // Whole frames in the data chunk (as far as the file holds it).
    std::uint64_t frameCount() const { return frameCount_; }
    // Hands `block` the frames [first, first + count), clamped to the file, in consecutive blocks of
    // at most `blockFrames` frames. Throws filesystem_error when the file cannot be read.
    void forEachBlock(std::uint64_t first, std::uint64_t count, const Block& block) const;
    // The frames [first, first + count) at once (for short ranges).
    std::vector<float> read(std::uint64_t first, std::uint64_t count) const;
    std::vector<float> readAll() const { return read(0, frameCount_); }

private:
    void parseChunks(const std::string& path);
    void readBytes(std::span<std::uint8_t> into, std::uint64_t at) const;

    std::filesystem::path url_;
    mutable std::ifstream file_;
    std::vector<std::uint8_t> memory_;
    std::uint64_t size_ = 0;
    std::uint64_t dataOffset_ = 0;
    std::uint64_t frameCount_ = 0;
    int formatTag_ = 0;
    std::optional<int> subFormat_; // the extensible sub-format's coding, when the fmt chunk holds one
    int bits_ = 16;
    bool isFloat_ = false;
};

} // namespace morvane
