#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace morvane {

// Sample rate and bit depth of embedded audio essence, read from the head of its stream.
struct EmbeddedAudioFormat {
    std::int64_t sampleRate = 0;
    std::int64_t bitDepth = 0;

    bool operator==(const EmbeddedAudioFormat&) const = default;

    // A RIFF/WAVE head; nothing unless its "fmt " chunk lies within the bytes with rate and depth non-zero.
    static std::optional<EmbeddedAudioFormat> parseWAVE(std::span<const std::uint8_t> bytes);
    // An AIFF or AIFF-C head; nothing unless its "COMM" chunk gives a positive rate and a non-zero depth.
    static std::optional<EmbeddedAudioFormat> parseAIFF(std::span<const std::uint8_t> bytes);

    // How long a head must be to hold its "fmt " or "COMM" chunk, when the chunks before it (a
    // large bext or iXML) run past `bytes`; nothing when the bytes already suffice or are neither
    // WAVE nor AIFF.
    static std::optional<std::uint64_t> headBytesNeeded(std::span<const std::uint8_t> bytes);

    // The big-endian 80-bit extended float at `offset`; 0 when fewer than 10 bytes remain.
    static double extended80(std::span<const std::uint8_t> bytes, std::size_t offset);
    // The little-endian unsigned 32-bit value at `offset`; 0 when fewer than 4 bytes remain.
    static std::uint32_t le32(std::span<const std::uint8_t> bytes, std::size_t offset);
};

} // namespace morvane
