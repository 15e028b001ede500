#pragma once
// Byte classes and case changes of plain ASCII; other bytes are neither letters nor digits.
#include <cstdint>
#include <string>

namespace norvi::rename::ascii {

constexpr bool isUpper(std::uint8_t b) { return b >= 'A' && b <= 'Z'; }
constexpr bool isLower(std::uint8_t b) { return b >= 'a' && b <= 'z'; }
constexpr bool isLetter(std::uint8_t b) { return isUpper(b) || isLower(b); }
constexpr bool isDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }
constexpr bool isAlnum(std::uint8_t b) { return isLetter(b) || isDigit(b); }
constexpr std::uint8_t lowered(std::uint8_t b) { return isUpper(b) ? static_cast<std::uint8_t>(b + 32) : b; }
constexpr std::uint8_t uppered(std::uint8_t b) { return isLower(b) ? static_cast<std::uint8_t>(b - 32) : b; }

inline std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(uppered(static_cast<std::uint8_t>(c)));
    return s;
}

} // namespace norvi::rename::ascii
