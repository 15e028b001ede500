/*
 * Finds the sample rate and bit depth in the head of a WAVE or AIFF stream that may be cut off
 * anywhere. Both parsers and the length query share one chunk walk, which differs only in the
 * chunk sought and the byte order of the sizes. When the head is too short, a caller can ask how
 * many bytes are needed, read that many and try again.
 */
#include "Morvane/Domain/EmbeddedAudioFormat.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace morvane {

namespace {

using ByteSpan = std::span<const std::uint8_t>;

// The offset is tested first so that the unsigned subtraction cannot wrap.
bool hasTag(ByteSpan bytes, std::size_t offset, std::string_view tag) {
    return offset <= bytes.size() && tag.size() <= bytes.size() - offset &&
           std::memcmp(bytes.data() + offset, tag.data(), tag.size()) == 0;
}

std::uint32_t be32(ByteSpan bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
    return kadro::loadU32BE(bytes.data() + offset);
}

using SizeAt = std::uint32_t (*)(ByteSpan, std::size_t);

// Where a walk over the chunks that follow a 12-byte RIFF or FORM header stands: the data start
// of the first chunk named `wanted` when its header lies within the bytes; else the length the
// bytes must have to show the next chunk header.
struct ChunkWalk {
    std::optional<std::size_t> data;
    std::uint64_t needed = 0;
};

// Positions are 64-bit, so adding a 32-bit chunk size cannot wrap. A 603-byte chunk at 12 has its
// data at 20 and the next header at 624, since odd sizes are padded by one byte.
ChunkWalk findChunk(ByteSpan bytes, std::string_view wanted, SizeAt sizeAt) {
    std::uint64_t header = 12;
    std::uint64_t data = header + 8;
    while (data <= bytes.size()) {
        if (hasTag(bytes, static_cast<std::size_t>(header), wanted))
            return {static_cast<std::size_t>(data), data};
        const std::uint64_t size = sizeAt(bytes, static_cast<std::size_t>(header + 4));
        header = data + size + (size % 2);
        data = header + 8;
    }
    return {std::nullopt, data};
}

bool isWAVE(ByteSpan bytes) {
    return hasTag(bytes, 0, "RIFF") && hasTag(bytes, 8, "WAVE");
}
// Three letters are compared so that AIFF and AIFC both match.
bool isAIFF(ByteSpan bytes) {
    return hasTag(bytes, 0, "FORM") && hasTag(bytes, 8, "AIF");
}

constexpr std::size_t fmtBodyBytes = 16;
// The depth lies at byte 6 and the ten-byte rate at 8, which ends at 18.
constexpr std::size_t commBodyBytes = 18;

} // namespace

std::uint32_t EmbeddedAudioFormat::le32(ByteSpan bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
    return kadro::loadU32LE(bytes.data() + offset);
}

double EmbeddedAudioFormat::extended80(ByteSpan bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 10) return 0;
    const auto* p = bytes.data() + offset;
    const bool negative = (p[0] & 0x80) != 0;
    const int exponent = kadro::loadU16BE(p) & 0x7FFF;
    const std::uint64_t mantissa = kadro::loadU64BE(p + 2);
    if (exponent == 0 && mantissa == 0) return 0;
    // 16446 is the exponent bias 16383 plus the 63 fraction bits of the mantissa. For 44100 the
    // exponent is 16398 and the mantissa 44100 times 2^48, so scaling by 2^-48 gives 44100.
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16446);
    return negative ? -value : value;
}

std::optional<EmbeddedAudioFormat> EmbeddedAudioFormat::parseWAVE(ByteSpan bytes) {
    if (bytes.size() < 44 || !isWAVE(bytes)) return std::nullopt;
    const auto data = findChunk(bytes, "fmt ", &EmbeddedAudioFormat::le32).data;
    if (!data || *data + fmtBodyBytes > bytes.size()) return std::nullopt;
    const std::int64_t rate = le32(bytes, *data + 4);
    const std::int64_t depth = kadro::loadU16LE(bytes.data() + *data + 14);
    if (rate == 0 || depth == 0) return std::nullopt;
    return EmbeddedAudioFormat{rate, depth};
}

std::optional<EmbeddedAudioFormat> EmbeddedAudioFormat::parseAIFF(ByteSpan bytes) {
    if (bytes.size() < 20 || !isAIFF(bytes)) return std::nullopt;
    const auto data = findChunk(bytes, "COMM", &be32).data;
    if (!data || *data + commBodyBytes > bytes.size()) return std::nullopt;
    const std::int64_t depth = kadro::loadU16BE(bytes.data() + *data + 6);
    // Infinity, not-a-number and rates beyond any integer give no format.
    const double rate = std::round(extended80(bytes, *data + 8));
    // The limit lies below the largest signed 64-bit integer, about 9.22e18, so the cast below
    // cannot overflow.
    if (!std::isfinite(rate) || rate < 1 || rate > 9.0e18 || depth == 0) return std::nullopt;
    return EmbeddedAudioFormat{static_cast<std::int64_t>(rate), depth};
}

// May have to be asked again after each longer read: with 512 bytes and a first chunk of 5000 it
// gives 5028, and once "fmt " shows up there, 5044.
std::optional<std::uint64_t> EmbeddedAudioFormat::headBytesNeeded(ByteSpan bytes) {
    const bool wave = isWAVE(bytes);
    if (!wave && !isAIFF(bytes)) return std::nullopt;
    const auto walk =
        wave ? findChunk(bytes, "fmt ", &EmbeddedAudioFormat::le32) : findChunk(bytes, "COMM", &be32);
    const std::uint64_t needed = walk.data ? *walk.data + (wave ? fmtBodyBytes : commBodyBytes) : walk.needed;
    if (needed <= bytes.size()) return std::nullopt;
    return needed;
}

} // namespace morvane
