/*
 * Builds a WAV header by checking that the sizes fit and then appending the fields in file order
 * to a fixed buffer.
 */
#include "Morvane/Extraction/WAVWriter.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <cstring>
#include <stdexcept>

namespace morvane {
namespace {

// Each call writes at `at` and moves it on, so the order of the calls is the layout, and together
// they must come to exactly 44 bytes.
struct HeaderBytes {
    std::array<std::uint8_t, 44> bytes{};
    std::size_t at = 0;
    void text(const char* four) {
        std::memcpy(bytes.data() + at, four, 4);
        at += 4;
    }
    void number(std::uint64_t value, std::size_t width) {
        kadro::storeUIntLE(bytes.data() + at, value, width);
        at += width;
    }
};

} // namespace

std::array<std::uint8_t, 44> WAVWriter::header(std::uint32_t dataSize, std::uint32_t sampleRate,
                                               std::uint16_t bitDepth, std::uint16_t channels) {
    // The products are made in 64 bits so that they cannot wrap before the check. For 48000 Hz, 16
    // bits and 2 channels, byteRate is 192000 and blockBits is 32.
    const std::uint64_t byteRate = std::uint64_t(sampleRate) * channels * bitDepth / 8;
    const std::uint64_t blockBits = std::uint64_t(channels) * bitDepth;
    if (dataSize > maxDataSize || std::uint64_t(sampleRate) * blockBits > 0xFFFFFFFFu || blockBits > 0xFFFFu)
        throw std::invalid_argument("audio too large for a WAV header");
    HeaderBytes out;
    out.text("RIFF");
    // The RIFF size counts all that follows it, 36 header bytes and the data; at maxDataSize the
    // sum is exactly 0xFFFFFFFF.
    out.number(dataSize + 36u, 4);
    out.text("WAVE");
    out.text("fmt ");
    out.number(16, 4);
    out.number(1, 2);
    out.number(channels, 2);
    out.number(sampleRate, 4);
    out.number(byteRate, 4);
    out.number(blockBits / 8, 2);
    out.number(bitDepth, 2);
    out.text("data");
    out.number(dataSize, 4);
    return out.bytes;
}

} // namespace morvane
