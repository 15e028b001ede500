/*
 * Converts between UTF-16LE bytes and UTF-8 text, with two decoders of different temper. The
 * strict one refuses malformed input and keeps NUL units; the replacing one always returns text
 * and stops at the first NUL. Both take a short path for ASCII and join surrogate pairs by hand on
 * the general path. The encoder checks its UTF-8 one code point at a time and gives nothing if any
 * sequence is bad.
 */
#include "Morvane/CFB/UTF16Text.h"

#include "Morvane/CFB/ByteReader.h"

#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Core/Utils/UTF8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {
namespace {

void appendUTF16(Bytes& out, char16_t unit) {
    kadro::appendLE<std::uint16_t>(out, unit);
}

// One code point from UTF-8 at `i` (advanced), or nothing for a malformed sequence.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F and 0x07 for lengths 2, 3 and
    // 4.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte & 0x3F);
    }
    // The least value each length may carry, indexed by length. It refuses overlong forms: C0 80
    // decodes to 0, which is below 0x80.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    i += length;
    return c;
}

// ASCII units, the usual case of names, copied straight across; nothing for any other unit.
std::optional<std::string> decodeASCII(std::span<const std::uint8_t> bytes) {
    std::string out(bytes.size() / 2, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A NUL unit passes here and is kept in the text, unlike in narrowLeadingASCII.
        if (bytes[2 * i + 1] != 0 || bytes[2 * i] >= 0x80) return std::nullopt;
        out[i] = static_cast<char>(bytes[2 * i]);
    }
    return out;
}

// Appends the leading units from 1 to 0x7F, eight at a time, and gives how many it took; the
// rest is left to the caller.
std::size_t narrowLeadingASCII(std::span<const std::uint8_t> bytes, std::string& out) {
    std::size_t units = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), limit = _mm_set1_epi16(0x80);
    // Runs only while 16 whole bytes remain, so a load never reads past the span.
    for (; 2 * units + 16 <= bytes.size(); units += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + 2 * units));
        // Signed compares: units at or above 0x8000 are below zero.
        const __m128i plain = _mm_and_si128(_mm_cmpgt_epi16(eight, zero), _mm_cmplt_epi16(eight, limit));
        // One unit outside the range leaves the whole block of eight to the caller, which goes on
        // unit by unit.
        if (_mm_movemask_epi8(plain) != 0xFFFF) break;
        char narrowed[16];
        // Packing the block with itself fills 16 bytes with the same eight characters twice, so
        // only the first 8 are appended.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(narrowed), _mm_packus_epi16(eight, eight));
        out.append(narrowed, 8);
    }
#else
    (void)bytes;
    (void)out;
#endif
    return units;
}

} // namespace

std::optional<std::string> decodeUTF16LE(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    if (auto ascii = decodeASCII(bytes)) return ascii;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char16_t unit = kadro::loadU16LE(&bytes[i]);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate needs the two bytes after it; at the end of the input it is alone
            // and the text is refused.
            if (i + 3 >= bytes.size()) return std::nullopt;
            const char16_t low = kadro::loadU16LE(&bytes[i + 2]);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of `i`
            // below passes the low half, which would otherwise be refused as a lone one.
            kadro::UTF8::append(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
            i += 2;
            continue;
        }
        kadro::UTF8::append(out, unit);
    }
    return out;
}

std::string decodeUTF16LEReplacing(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    // Leading ASCII units, often the whole text, are narrowed in one pass, eight at a time where
    // the processor allows.
    std::size_t ascii = narrowLeadingASCII(bytes, out);
    // Takes up where the block pass stopped, or does all the work where there is no SSE2. NUL ends
    // the run, so the loop further down sees it and stops.
    while (2 * ascii + 1 < bytes.size() && bytes[2 * ascii + 1] == 0 && bytes[2 * ascii] != 0 && bytes[2 * ascii] < 0x80)
        ++ascii;
    // Only the characters the block pass did not write are filled in: with 11 ASCII units and 8
    // already narrowed, these are 8, 9 and 10.
    const auto narrowed = out.size();
    out.resize(ascii);
    for (std::size_t k = narrowed; k < ascii; ++k)
        out[k] = static_cast<char>(bytes[2 * k]);
    for (std::size_t i = 2 * ascii; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = loadU16LE(bytes.data() + i);
        if (unit == 0) break;
        if (unit < 0x80) { // ASCII, the usual case, needs no encoding
            out += static_cast<char>(unit);
            continue;
        }
        // A high surrogate without a low one after it falls through to the replacement and uses up
        // only itself, so D800 0041 gives U+FFFD and then "A".
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = loadU16LE(bytes.data() + i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                kadro::UTF8::append(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        kadro::UTF8::append(out, unit >= 0xD800 && unit < 0xE000 ? char32_t{0xFFFD} : unit);
    }
    return out;
}

std::optional<Bytes> encodeUTF16LE(std::string_view text) {
    Bytes out;
    // Enough for any valid text: no UTF-8 sequence becomes more than two bytes of UTF-16 per byte
    // of its own.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = nextCodePoint(text, i);
        if (!c) return std::nullopt;
        if (*c >= 0x10000) {
            // The reverse of the decoders' sum: 0x1F600 less 0x10000 is 0xF600, whose upper bits
            // give D83D and lower ten bits DE00.
            appendUTF16(out, static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10)));
            appendUTF16(out, static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF)));
        } else {
            appendUTF16(out, static_cast<char16_t>(*c));
        }
    }
    return out;
}

} // namespace morvane
