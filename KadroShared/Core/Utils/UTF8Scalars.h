#pragma once
// Cuts and counts of UTF-8 text by scalar (code point): a cut never lands inside a multi-byte sequence.
#include <cstddef>
#include <string_view>

namespace kadro {

class UTF8Scalars {
public:
    static constexpr bool isContinuation(char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
    }

    // The byte length of the longest prefix of whole scalars within `maximumBytes`.
    static constexpr std::size_t prefixLength(std::string_view text, std::size_t maximumBytes) {
        if (maximumBytes >= text.size()) return text.size();
        std::size_t end = maximumBytes;
        while (end > 0 && isContinuation(text[end]))
            --end;
        return end;
    }

    // The first `count` scalars (all of `text` when it has fewer).
    static constexpr std::string_view first(std::string_view text, std::size_t count) {
        std::size_t end = 0;
        for (std::size_t n = 0; end < text.size() && n < count; ++n) {
            ++end;
            while (end < text.size() && isContinuation(text[end]))
                ++end;
        }
        return text.substr(0, end);
    }

    // `text` without its last `count` scalars (empty when it has fewer).
    static constexpr std::string_view droppingLast(std::string_view text, std::size_t count) {
        std::size_t end = text.size();
        for (; count > 0 && end > 0; --count) {
            --end;
            while (end > 0 && isContinuation(text[end]))
                --end;
        }
        return text.substr(0, end);
    }

    static constexpr std::size_t count(std::string_view text) {
        std::size_t scalars = 0;
        for (char byte : text)
            scalars += !isContinuation(byte);
        return scalars;
    }
};

} // namespace kadro
