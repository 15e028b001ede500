/*
 * Answers questions about UTF-8 text through ICU's C functions. Normalisation, case mapping and
 * character breaks decode the text to UTF-16 and work on that, while white space and UTF-16
 * ordering read scalars straight from the bytes. ASCII text takes shortcuts that give the same
 * answer without ICU. Ill-formed text is no error: normalising and case mapping hand it back
 * unchanged, and character measuring steps over it by single bytes. A failure inside ICU itself is
 * thrown as UnicodeError.
 */
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

#include <optional>

namespace kadro {
namespace {

struct Icu {
    decltype(&::unorm2_getNFCInstance) getNFC = &::unorm2_getNFCInstance;
    decltype(&::unorm2_normalize) normalize = &::unorm2_normalize;
    decltype(&::u_strToUpper) toUpper = &::u_strToUpper;
    decltype(&::u_strToLower) toLower = &::u_strToLower;
    decltype(&::u_strFromUTF8) fromUTF8 = &::u_strFromUTF8;
    decltype(&::u_strToUTF8) toUTF8 = &::u_strToUTF8;
    decltype(&::ubrk_open) openBreaks = &::ubrk_open;
    decltype(&::ubrk_next) nextBreak = &::ubrk_next;
    decltype(&::ubrk_close) closeBreaks = &::ubrk_close;
};

// A function-local static is built once, on first use, even when several threads arrive together.
const Icu& icu() {
    static const Icu instance;
    return instance;
}

void check(UErrorCode status, const char* what) {
    // U_FAILURE is true for error codes only, so ICU warnings, which are negative, pass.
    if (U_FAILURE(status)) throw UnicodeError(UnicodeFailure::libraryFailed, std::string(what) + " failed");
}

// Runs an ICU "preflight then fill" call into a UTF-16 buffer.
template <class Fill> std::u16string fillUtf16(Fill fill, const char* what) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = fill(nullptr, 0, &status);
    // With no room given, overflow is the expected answer and brings the needed length; an empty
    // result brings the "not terminated" warning instead.
    if (status != U_BUFFER_OVERFLOW_ERROR && status != U_STRING_NOT_TERMINATED_WARNING) check(status, what);
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    // ICU functions return at once when the status they are given is already a failure, so without
    // this reset the second call would write nothing.
    status = U_ZERO_ERROR;
    // The buffer is exactly `length` units, with no room offered for a terminating NUL, hence the
    // warning cleared below.
    fill(out.data(), length, &status);
    if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
    check(status, what);
    return out;
}

// Ill-formed UTF-8 has no Unicode form: callers keep such text as it is.
class IllFormed {};

std::u16string utf16(std::string_view text) {
    const auto& i = icu();
    UErrorCode probe = U_ZERO_ERROR;
    int32_t probeLength = 0;
    // A dry run that only tells ill-formed input apart. Its other statuses, overflow among them,
    // are passed over because fillUtf16 repeats the call and checks it.
    i.fromUTF8(nullptr, 0, &probeLength, text.data(), static_cast<int32_t>(text.size()), &probe);
    if (probe == U_INVALID_CHAR_FOUND || probe == U_ILLEGAL_CHAR_FOUND) throw IllFormed{};
    return fillUtf16(
        [&](UChar* dest, int32_t capacity, UErrorCode* status) {
            int32_t length = 0;
            i.fromUTF8(dest, capacity, &length, text.data(), static_cast<int32_t>(text.size()), status);
            return length;
        },
        "UTF-8 decoding");
}

std::string utf8(const std::u16string& text) {
    const auto& i = icu();
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    i.toUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    // Overflow is how the measuring call reports a non-empty result, so it must not reach check.
    if (status != U_BUFFER_OVERFLOW_ERROR) check(status, "UTF-8 encoding");
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    i.toUTF8(out.data(), length, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
    check(status, "UTF-8 encoding");
    return out;
}

bool isAscii(std::string_view text) {
    // The loop variable is unsigned on purpose: where char is signed, bytes from 0x80 up would be
    // negative and pass as ASCII.
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// UTF-16 form of `text`, or none for ill-formed UTF-8.
std::optional<std::u16string> decoded(std::string_view text) {
    try {
        return utf16(text);
    } catch (const IllFormed&) {
        return std::nullopt;
    }
}

// ASCII text with the letters from `first` to `last` moved by `shift`: what full case mapping does to it.
std::string asciiMapped(std::string_view text, char first, char last, int shift) {
    std::string out(text);
    for (auto& c : out)
        if (c >= first && c <= last) c = static_cast<char>(c + shift);
    return out;
}

// Full case mapping with the root locale; ill-formed text comes back as it is.
template <class Mapping> std::string caseMapped(std::string_view text, Mapping mapping, const char* what) {
    auto decodedText = decoded(text);
    if (!decodedText) return std::string(text);
    const auto& source = *decodedText;
    return utf8(fillUtf16(
        [&](UChar* dest, int32_t capacity, UErrorCode* st) {
            // The empty locale name selects ICU's root locale. A null pointer would select the
            // process default, and under a Turkish one "i" would upper-case to a dotted capital.
            return mapping(dest, capacity, source.data(), static_cast<int32_t>(source.size()), "", st);
        },
        what));
}

// White space among the ASCII characters: tab, line feed, vertical tab, form feed, carriage return, space.
bool isAsciiSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::size_t leadingSpace(std::string_view text) {
    int32_t i = 0;
    const auto length = static_cast<int32_t>(text.size());
    while (i < length) {
        if (const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]); byte < 0x80) {
            if (!isAsciiSpace(byte)) break;
            ++i;
            continue;
        }
        // U8_NEXT moves its index even over a character that is not white space, so it works on a
        // copy and `i` advances only once the scalar qualifies. For a space, U+00A0 and "x", `i`
        // goes 0, 1, 3 and stays at 3.
        int32_t next = i;
        UChar32 c = 0;
        U8_NEXT(text.data(), next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        i = next;
    }
    return static_cast<std::size_t>(i);
}

std::size_t withoutTrailingSpace(std::string_view text) {
    // `i` is the end of the text still kept, so the byte to look at is the one before it. For "a"
    // followed by U+3000 it starts at 4, U8_PREV steps back three bytes, and 1 is returned.
    auto i = static_cast<int32_t>(text.size());
    while (i > 0) {
        if (const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(i - 1)]); byte < 0x80) {
            if (!isAsciiSpace(byte)) break;
            --i;
            continue;
        }
        int32_t previous = i;
        UChar32 c = 0;
        U8_PREV(text.data(), 0, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        i = previous;
    }
    return static_cast<std::size_t>(i);
}

} // namespace

std::string_view UnicodeText::trimmed(std::string_view text) {
    // The leading cut comes first, so text of white space alone is already empty when the trailing
    // scan runs. The result is a view into the caller's bytes.
    text.remove_prefix(leadingSpace(text));
    return text.substr(0, withoutTrailingSpace(text));
}

std::string_view UnicodeText::trimmedTrailing(std::string_view text) { return text.substr(0, withoutTrailingSpace(text)); }

std::size_t UnicodeText::leadingWhiteSpace(std::string_view text) { return leadingSpace(text); }

bool UnicodeText::isNumeric(char32_t scalar) {
    // The test is against ICU's "no value" marker and not against zero, as zero is the real value
    // of the digit 0.
    return u_getNumericValue(static_cast<UChar32>(scalar)) != U_NO_NUMERIC_VALUE;
}

bool UnicodeText::lastCharacterIsNumeric(std::string_view text) {
    if (text.empty()) return false;
    if (isAscii(text)) return text.back() >= '0' && text.back() <= '9'; // every character one byte
    std::size_t start = 0;
    // Walks forward one character at a time until the next one would reach the end, leaving
    // `start` at the last one. For "a½" (three bytes) the first step moves `start` to 1; there the
    // length is 2, 1 + 2 reaches 3, and the walk stops.
    for (;;) {
        std::size_t length = firstCharacterLength(text.substr(start));
        if (length == 0 || start + length >= text.size()) break;
        start += length;
    }
    int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(text.data() + start, i, static_cast<int32_t>(text.size() - start), c);
    return c >= 0 && isNumeric(static_cast<char32_t>(c));
}

std::string UnicodeText::normalized(std::string_view text) {
    if (isAscii(text)) return std::string(text);
    const auto& i = icu();
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance, so it is never closed here.
    const UNormalizer2* nfc = i.getNFC(&status);
    check(status, "NFC lookup");
    auto decodedText = decoded(text);
    if (!decodedText) return std::string(text);
    const auto& source = *decodedText;
    auto out = fillUtf16(
        [&](UChar* dest, int32_t capacity, UErrorCode* st) {
            return i.normalize(nfc, source.data(), static_cast<int32_t>(source.size()), dest, capacity, st);
        },
        "normalisation");
    return utf8(out);
}

bool UnicodeText::canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // ASCII is its own NFC form, so differing bytes settle it. Both sides must be ASCII: the
    // Kelvin sign U+212A normalises to plain "K", so a mixed pair still needs the full comparison.
    if (isAscii(a) && isAscii(b)) return false;
    return normalized(a) == normalized(b);
}

bool UnicodeText::canonicallyLess(std::string_view a, std::string_view b) {
    // UTF-8 byte order is code point order.
    return normalized(a) < normalized(b);
}

namespace {

// The first UTF-16 code unit of the scalar at `i`; `i` moves past it. Ill-formed bytes read as U+FFFD.
char16_t leadingCodeUnit(std::string_view text, int32_t& i) {
    UChar32 c = 0;
    U8_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    // U8_NEXT has already moved `i` past the bad bytes, so the caller's loop still makes progress.
    if (c < 0) return 0xFFFD;
    return c <= 0xFFFF ? static_cast<char16_t>(c) : static_cast<char16_t>(U16_LEAD(c));
}

} // namespace

bool UnicodeText::utf16Less(std::string_view a, std::string_view b) {
    int32_t i = 0;
    int32_t j = 0;
    const auto aLength = static_cast<int32_t>(a.size());
    const auto bLength = static_cast<int32_t>(b.size());
    while (i < aLength && j < bLength) {
        // An equal byte below 0x80 is a whole scalar on both sides, so both indexes stay on scalar
        // boundaries.
        if (a[i] == b[j] && static_cast<unsigned char>(a[i]) < 0x80) { // ASCII fast path
            ++i, ++j;
            continue;
        }
        const int32_t aStart = i;
        const int32_t bStart = j;
        const char16_t x = leadingCodeUnit(a, i);
        const char16_t y = leadingCodeUnit(b, j);
        // U+1F600 gives the lead unit 0xD83D, which sorts before U+FF01, although its first UTF-8
        // byte, 0xF0, is greater than 0xEF.
        if (x != y) return x < y;
        // Equal lead units: two supplementary scalars order as their code points, so as their bytes.
        const auto aScalar = a.substr(aStart, i - aStart);
        const auto bScalar = b.substr(bStart, j - bStart);
        if (aScalar != bScalar) return aScalar < bScalar;
    }
    // One text is a prefix of the other, and the shorter comes first. Equal texts give false, as a
    // strict ordering requires.
    return i >= aLength && j < bLength;
}

std::string UnicodeText::upperCased(std::string_view text) {
    if (isAscii(text)) return asciiMapped(text, 'a', 'z', 'A' - 'a');
    return caseMapped(text, icu().toUpper, "upper-casing");
}

std::string UnicodeText::lowerCased(std::string_view text) {
    if (isAscii(text)) return asciiMapped(text, 'A', 'Z', 'a' - 'A');
    return caseMapped(text, icu().toLower, "lower-casing");
}

std::string_view UnicodeText::leadingCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    // The loop ends because firstCharacterLength is at least 1 for text that is not empty.
    for (std::size_t i = 0; i < count && end < text.size(); ++i)
        end += firstCharacterLength(text.substr(end));
    return text.substr(0, end);
}

std::size_t UnicodeText::characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count)
        at += firstCharacterLength(text.substr(at));
    return count;
}

std::size_t UnicodeText::firstCharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto& i = icu();
    auto decodedText = decoded(text);
    // Ill-formed bytes anywhere in `text`, not just at its start, lead here. Callers that loop
    // therefore go byte by byte until the remainder is well-formed.
    if (!decodedText) return 1;
    const auto& source = *decodedText;
    UErrorCode status = U_ZERO_ERROR;
    // The iterator refers to the buffer of `source` without copying it, so `source` has to stay
    // alive and unchanged until the iterator is closed.
    UBreakIterator* breaks =
        i.openBreaks(UBRK_CHARACTER, "", source.data(), static_cast<int32_t>(source.size()), &status);
    check(status, "character breaks");
    int32_t end = i.nextBreak(breaks);
    // Closed before utf8 is called, since that can throw and would leave the iterator open.
    i.closeBreaks(breaks);
    // Without a boundary from ICU the whole text counts as one character, which keeps the length
    // above zero.
    if (end <= 0) end = static_cast<int32_t>(source.size());
    // `end` counts UTF-16 units, so the prefix is encoded again to learn its size in bytes: for
    // "éa" `end` is 1 and the result 2.
    return utf8(source.substr(0, static_cast<std::size_t>(end))).size();
}

} // namespace kadro
