#pragma once
// Cuts of UTF-8 text that keep user-perceived characters (grapheme clusters) whole.
#include <cstddef>
#include <string>
#include <string_view>

namespace kadro {

class WholeCharacters {
public:
    // Byte length of the longest prefix of whole characters within `maximumBytes`.
    static std::size_t prefixLength(std::string_view text, std::size_t maximumBytes);
    // `text` without NUL characters, then cut to whole characters within `maximumBytes`.
    static std::string boundedWithoutNUL(std::string text, std::size_t maximumBytes);
};

} // namespace kadro
