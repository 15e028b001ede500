#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace morvane {

// The 16-byte AAF identifier (class ids, data definitions, weak-reference keys). `lo` is stored
// bytes 0-7 and `hi` stored bytes 8-15, each read as a little-endian 64-bit integer.
struct AUID {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;

    constexpr AUID() = default;
    constexpr AUID(std::uint64_t low, std::uint64_t high) : lo(low), hi(high) {}

    // From stored bytes of any length: missing bytes count as zero, bytes after the 16th are ignored.
    constexpr explicit AUID(std::span<const std::uint8_t> bytesLE) {
        if (bytesLE.size() >= 16) { // the usual case: two whole words
            lo = wordLE(bytesLE.data());
            hi = wordLE(bytesLE.data() + 8);
            return;
        }
        for (std::size_t k = 0; k < bytesLE.size(); ++k) {
            auto& half = k < 8 ? lo : hi;
            half |= std::uint64_t{bytesLE[k]} << (8 * (k % 8));
        }
    }

    // Eight bytes as a little-endian number, written out so that it compiles to one load.
    static constexpr std::uint64_t wordLE(const std::uint8_t* p) {
        return std::uint64_t{p[0]} | std::uint64_t{p[1]} << 8 | std::uint64_t{p[2]} << 16 | std::uint64_t{p[3]} << 24 |
               std::uint64_t{p[4]} << 32 | std::uint64_t{p[5]} << 40 | std::uint64_t{p[6]} << 48 |
               std::uint64_t{p[7]} << 56;
    }

    // The 16 stored bytes, the inverse of the byte constructor.
    constexpr std::array<std::uint8_t, 16> bytesLE() const {
        std::array<std::uint8_t, 16> out{};
        for (std::size_t k = 0; k < 16; ++k) out[k] = static_cast<std::uint8_t>((k < 8 ? lo : hi) >> (8 * (k % 8)));
        return out;
    }

    // From the text form in GUID field order ("0d010101-0101-3500-060e-2b3402060101"); hyphens may
    // stand anywhere. Nothing unless exactly 32 characters remain; a pair that is not a base-16
    // number reads as 0.
    static constexpr std::optional<AUID> fromHex(std::string_view text);
    // An identifier the code spells out, read at compile time: text that is none does not compile.
    static consteval AUID known(std::string_view text) { return *fromHex(text); }

    friend constexpr bool operator==(const AUID&, const AUID&) = default;

private:
    static constexpr int hexDigit(char32_t c) {
        if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
        return -1;
    }
    // A pair of characters as an unsigned base-16 number with an optional leading plus sign; 0 when invalid.
    static constexpr std::uint8_t pairValue(char32_t a, char32_t b) {
        if (a == '+') return hexDigit(b) < 0 ? 0 : static_cast<std::uint8_t>(hexDigit(b));
        if (hexDigit(a) < 0 || hexDigit(b) < 0) return 0;
        return static_cast<std::uint8_t>(hexDigit(a) * 16 + hexDigit(b));
    }
};

constexpr std::optional<AUID> AUID::fromHex(std::string_view text) {
    // Characters are counted as code points; a non-ASCII character only ever spoils its pair.
    std::array<char32_t, 32> chars{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '-' || (byte & 0xC0) == 0x80) continue;
        if (count == chars.size()) return std::nullopt;
        chars[count++] = byte < 0x80 ? char32_t{byte} : char32_t{0xFFFD};
    }
    if (count != chars.size()) return std::nullopt;
    std::array<std::uint8_t, 16> b{};
    for (std::size_t k = 0; k < 16; ++k) b[k] = pairValue(chars[2 * k], chars[2 * k + 1]);
    const std::array<std::uint8_t, 16> stored{b[3], b[2], b[1], b[0], b[5],  b[4],  b[7],  b[6],
                                              b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]};
    return AUID(std::span<const std::uint8_t>(stored));
}

} // namespace morvane

template <> struct std::hash<morvane::AUID> {
    std::size_t operator()(const morvane::AUID& id) const noexcept {
        std::size_t seed = std::hash<std::uint64_t>{}(id.lo);
        seed ^= std::hash<std::uint64_t>{}(id.hi) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
