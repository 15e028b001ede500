#pragma once
#include <array>
#include <cstdint>

namespace morvane {

// The 44-byte header of a canonical integer-PCM WAV file.
class WAVWriter {
public:
    static constexpr std::uint32_t maxDataSize = 0xFFFFFFDBu;

    // Throws std::invalid_argument when the sizes do not fit the header's 32- and 16-bit fields.
    static std::array<std::uint8_t, 44> header(std::uint32_t dataSize, std::uint32_t sampleRate,
                                               std::uint16_t bitDepth, std::uint16_t channels);
};

} // namespace morvane
