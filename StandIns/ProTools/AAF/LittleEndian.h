#pragma once
// Little-endian fields of a byte buffer, bounds checked: reading past the end throws.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace standin::aaf {

inline std::uint64_t littleEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    if (at > bytes.size() || width > bytes.size() - at)
        throw std::runtime_error("a field at byte " + std::to_string(at) + " runs past the end of its data");
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | bytes[at + i];
    return value;
}

inline std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(littleEndian(bytes, at, 2));
}
inline std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(littleEndian(bytes, at, 4));
}

// UTF-16LE text up to its first NUL, as UTF-8; an unpaired surrogate reads as U+FFFD.
std::string utf8OfUTF16(std::span<const std::uint8_t> bytes);
// The UTF-16 code units up to the first NUL.
std::u16string unitsOfUTF16(std::span<const std::uint8_t> bytes);

} // namespace standin::aaf
