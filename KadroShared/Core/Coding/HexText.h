#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace kadro {

// Bytes as lower-case hexadecimal, two digits each, in order.
inline std::string lowerHex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(bytes.size() * 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0xF];
    }
    return text;
}

} // namespace kadro
