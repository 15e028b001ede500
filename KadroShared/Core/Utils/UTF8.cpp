#include "KadroShared/Core/Utils/UTF8.h"

#include <unicode/utf8.h>

#include <algorithm>

namespace kadro {
namespace {

// Calls `visit(start, end, wellFormed)` for each scalar value or maximal ill-formed subsequence, in order,
// until it returns false. ICU counts in 32 bits: long texts go in windows that never cut a sequence.
template <class Visit> void walk(const std::uint8_t* bytes, std::size_t size, Visit visit) {
    constexpr std::size_t windowSize = std::size_t{1} << 30;
    std::size_t base = 0;
    while (base < size) {
        const auto window = static_cast<std::int32_t>(std::min(size - base, windowSize));
        const bool last = base + static_cast<std::size_t>(window) == size;
        const std::int32_t stop = last ? window : window - U8_MAX_LENGTH;
        std::int32_t i = 0;
        while (i < stop) {
            const std::int32_t start = i;
            UChar32 c = 0;
            U8_NEXT(bytes + base, i, window, c); // an ill-formed sequence advances past its maximal subpart
            if (!visit(base + static_cast<std::size_t>(start), base + static_cast<std::size_t>(i), c >= 0))
                return;
        }
        base += static_cast<std::size_t>(i);
    }
}

bool wholeIsValid(const std::uint8_t* bytes, std::size_t size) {
    bool valid = true;
    walk(bytes, size, [&](std::size_t, std::size_t, bool wellFormed) { return valid = wellFormed; });
    return valid;
}

} // namespace

bool UTF8::isValid(std::string_view text) {
    return wholeIsValid(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool UTF8::isValid(std::span<const std::uint8_t> bytes) {
    return wholeIsValid(bytes.data(), bytes.size());
}

std::string UTF8::repaired(std::string text) {
    if (isValid(text)) return text;
    std::string out;
    out.reserve(text.size() + 16);
    walk(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
         [&](std::size_t start, std::size_t end, bool wellFormed) {
             if (wellFormed)
                 out.append(text, start, end - start);
             else
                 append(out, 0xFFFD);
             return true;
         });
    return out;
}

void UTF8::append(std::string& out, char32_t scalar) {
    if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) scalar = 0xFFFD;
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(scalar));
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

} // namespace kadro
