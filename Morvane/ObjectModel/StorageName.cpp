/*
 * Writes and reads the hexadecimal keys in storage names. Both writers of element keys and
 * appendHex share one digit routine that fills a small buffer from its end, so their digits agree.
 * braceKey reads more loosely than the header's elementKey: it also takes upper case, a plus sign
 * and leading zeros.
 */
#include "Morvane/ObjectModel/StorageName.h"

#include <algorithm>

namespace morvane::StorageName {

std::string hex(std::uint64_t value) {
    std::string out;
    appendHex(out, value);
    return out;
}

namespace {

// The digits of `value` at the end of `text`; gives where they start.
char* hexDigitsEndingAt(char* end, std::uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    // The body runs once even for zero, which therefore gives "0" and not an empty text.
    do {
        *--end = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    return end;
}

} // namespace

void appendHex(std::string& out, std::uint64_t value) {
    char text[16];
    out.append(hexDigitsEndingAt(text + sizeof text, value), text + sizeof text);
}

std::uint64_t braceKey(std::string_view name) {
    const auto open = name.rfind('{');
    const auto close = name.rfind('}');
    if (open == std::string_view::npos || close == std::string_view::npos || open >= close) return 0;
    auto text = name.substr(open + 1, close - open - 1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return 0;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        // Tested before the shift, which would push out the top four bits. Leading zeros do not
        // count towards the limit; "{1a}" goes from 1 to 1 * 16 + 10 = 26.
        if (digit < 0 || value >> 60 != 0) return 0; // not a number, or too large for 64 bits
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

std::string elementName(std::string_view collection, std::uint32_t key) {
    std::string out(collection);
    out += '{';
    writeElementKey(out, out.size(), key);
    return out;
}

void writeElementKey(std::string& out, std::size_t prefix, std::uint32_t key) {
    // Cuts off the previous element's key, which may have been longer.
    out.resize(prefix);
    appendHex(out, key);
    out += '}';
}

char* writeElementKey(char* at, std::uint32_t key) {
    // A 32-bit key has at most eight digits; the brace makes the nine of elementKeyBytes.
    char text[8];
    const auto* first = hexDigitsEndingAt(text + sizeof text, key);
    at = std::copy(first, static_cast<const char*>(text + sizeof text), at);
    *at++ = '}';
    return at;
}

} // namespace morvane::StorageName
