#include "KadroShared/Core/Utils/UTF8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace kadro {
namespace {

struct IllFormedSequence {
    std::size_t at = 0;
    std::size_t length = 0; // its maximal subpart
};

// The first ill-formed sequence at or after `at`, if any: ASCII runs a word at a time, each other
// scalar through ICU.
std::optional<IllFormedSequence> firstIllFormed(const std::uint8_t* bytes, std::size_t size, std::size_t at) {
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    for (;;) {
        for (std::uint64_t word = 0; at + sizeof word <= size; at += sizeof word) {
            std::memcpy(&word, bytes + at, sizeof word);
            if (word & highBits) break;
        }
        while (at < size && bytes[at] < 0x80) ++at;
        if (at == size) return std::nullopt;
        // A sequence is at most four bytes, so a window of four holds any and any maximal subpart.
        const auto window = static_cast<std::int32_t>(std::min<std::size_t>(size - at, U8_MAX_LENGTH));
        std::int32_t length = 0;
        UChar32 c = 0;
        U8_NEXT(bytes + at, length, window, c);
        if (c < 0) return IllFormedSequence{at, static_cast<std::size_t>(length)};
        at += static_cast<std::size_t>(length);
    }
}

const std::uint8_t* bytesOf(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

} // namespace

bool UTF8::isValid(std::string_view text) { return !firstIllFormed(bytesOf(text), text.size(), 0); }

bool UTF8::isValid(std::span<const std::uint8_t> bytes) { return !firstIllFormed(bytes.data(), bytes.size(), 0); }

std::string UTF8::repaired(std::string text) {
    auto bad = firstIllFormed(bytesOf(text), text.size(), 0);
    if (!bad) return text;
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t copied = 0;
    for (; bad; bad = firstIllFormed(bytesOf(text), text.size(), copied)) {
        out.append(text, copied, bad->at - copied);
        append(out, 0xFFFD);
        copied = bad->at + bad->length;
    }
    out.append(text, copied);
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
