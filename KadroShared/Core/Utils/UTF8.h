#pragma once
// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequence.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kadro {

class UTF8 {
public:
    static bool isValid(std::string_view text);
    static bool isValid(std::span<const std::uint8_t> bytes);
    // The text with each maximal ill-formed subsequence replaced by U+FFFD; valid text comes back as it is.
    static std::string repaired(std::string text);
    // Appends the UTF-8 form of a scalar value (U+FFFD for a surrogate or a value above U+10FFFF).
    static void append(std::string& out, char32_t scalar);
};

} // namespace kadro
