#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace kadro {

// Bytes as lower-case hexadecimal, two digits each, in order.
inline std::string lowerHex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const auto b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xF]);
    }
    return text;
}

} // namespace kadro
