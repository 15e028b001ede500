/*
 * Trims, reads, splits and writes the text of colon-separated entries. trimmed() and colonPieces()
 * return views into the caller's text, which must outlive them, while integer() and joined()
 * return values of their own. None of them calls another, so a caller trims first: integer()
 * refuses surrounding spaces.
 */
#include "KadroShared/Core/Utils/EntryText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>

namespace kadro {
namespace {

// ICU gives a negative `c` for malformed UTF-8; that counts as no space, so trimming stops there
// and keeps the bytes.
bool isEntrySpace(UChar32 c) { return c == '\t' || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR); }

} // namespace

std::string_view EntryText::trimmed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (!isEntrySpace(c)) break;
        start = next;
    }
    std::int32_t end = length;
    // Going no further back than `start` makes text of spaces alone come out empty.
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, start, previous, c);
        if (!isEntrySpace(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::optional<std::int64_t> EntryText::integer(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    // This also refuses a second sign: the "-5" left of "+-5" would pass from_chars.
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // from_chars takes a "-" but no "+": read the digits with the minus sign where there is one.
    const std::string_view readable = text.front() == '-' ? text : digits;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(readable.data(), readable.data() + readable.size(), value);
    // 9223372036854775808 is out of range and gives nothing; with a minus before it, it fits.
    if (error != std::errc() || end != readable.data() + readable.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> EntryText::colonPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        // Empty text gives one empty piece, and a colon at the end gives an empty last one.
        const auto colon = text.find(':', start);
        pieces.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) return pieces;
        start = colon + 1;
    }
}

std::string EntryText::joined(const std::vector<std::int64_t>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ':';
        std::string digits = std::to_string(values[i]);
        // A minus counts toward the width: 5 becomes "05", but -5 stays "-5".
        if (values[i] >= 0 && digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
        out += digits;
    }
    return out;
}

} // namespace kadro
