#include "NorviProToolsKit/SessionText/SessionTextReader.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace norvi::protools {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t longSeparator = 8;

bool isAsciiSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char asciiUpper(unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}

constexpr std::uint64_t eightSpaces = 0x2020202020202020;

std::uint64_t wordAt(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// How many spaces lead the text, a word at a time (cells are padded with runs of them).
std::size_t leadingSpaces(std::string_view text) {
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8)
        if (const auto other = wordAt(text.data() + at) ^ eightSpaces) {
            if constexpr (std::endian::native == std::endian::little)
                return at + static_cast<std::size_t>(std::countr_zero(other)) / 8;
            break;
        }
    while (at < text.size() && text[at] == ' ')
        ++at;
    return at;
}

std::size_t trailingSpaces(std::string_view text) {
    std::size_t count = 0;
    for (; count + 8 <= text.size(); count += 8)
        if (const auto other = wordAt(text.data() + text.size() - count - 8) ^ eightSpaces) {
            if constexpr (std::endian::native == std::endian::little)
                return count + static_cast<std::size_t>(std::countl_zero(other)) / 8;
            break;
        }
    while (count < text.size() && text[text.size() - count - 1] == ' ')
        ++count;
    return count;
}

// The bytes `blank` accepts off both ends, a run of spaces at a time.
template <typename Blank> std::string_view trimmedBytes(std::string_view text, Blank blank) {
    while (!text.empty() && blank(static_cast<unsigned char>(text.front())))
        text.remove_prefix(text.front() == ' ' ? leadingSpaces(text) : 1);
    while (!text.empty() && blank(static_cast<unsigned char>(text.back())))
        text.remove_suffix(text.back() == ' ' ? trailingSpaces(text) : 1);
    return text;
}

// Each byte's high bit gathered into one byte, in order (on a little-endian machine).
[[maybe_unused]] std::uint32_t highBits(std::uint64_t mask) {
    return static_cast<std::uint32_t>(((mask >> 7) * 0x0102040810204080ULL) >> 56);
}

#if !defined(__SSE2__)
// The high bit of each of the eight bytes at `bytes` that equals `byte`; no other bit.
std::uint64_t byteMask(const char* bytes, char byte) {
    constexpr std::uint64_t ones = 0x0101010101010101, low7 = 0x7F7F7F7F7F7F7F7F;
    const auto v = wordAt(bytes) ^ (ones * static_cast<unsigned char>(byte)); // zero where equal
    return ~(((v & low7) + low7) | v | low7);                                 // no carry crosses a byte
}
#endif

// Bit i set where byte i of the sixteen at `bytes` equals `byte`.
std::uint32_t matches16(const char* bytes, char byte) {
#if defined(__SSE2__)
    const auto chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(byte))));
#else
    if constexpr (std::endian::native == std::endian::little)
        return highBits(byteMask(bytes, byte)) | highBits(byteMask(bytes + 8, byte)) << 8;
    std::uint32_t out = 0;
    for (int i = 0; i < 16; ++i)
        out |= static_cast<std::uint32_t>(bytes[i] == byte) << i;
    return out;
#endif
}

#if defined(__SSE2__)
// Bit i set in the first mask where byte i of the sixteen at `bytes` is a space, in the second where it
// is a decimal digit.
std::pair<std::uint32_t, std::uint32_t> spacesAndDigits16(const char* bytes) {
    const auto chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const auto spaces = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(' '));
    // Signed comparisons: bytes outside ASCII are below '0'.
    const auto digits =
        _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(chunk, _mm_set1_epi8('9' + 1)));
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(spaces)), static_cast<std::uint32_t>(_mm_movemask_epi8(digits))};
}
#endif

// The value of `count` decimal digits, one to eight, at `at` among the sixteen bytes from `window`.
inline __attribute__((always_inline)) std::uint64_t digitsValue(const char* window, std::size_t at,
                                                                std::size_t count) {
    // The digits as the word's low bytes, the first lowest; then moved to its high bytes, zeros below them,
    // and folded by pairs, fours and eights into one number.
    const auto word = at + 8 <= 16 ? wordAt(window + at) : wordAt(window + 8) >> (8 * (at - 8));
    auto value = (word - 0x3030303030303030) << (64 - 8 * count);
    value = ((value & 0x0F0F0F0F0F0F0F0F) * (10 * 0x100 + 1)) >> 8;
    value = ((value & 0x00FF00FF00FF00FF) * (100 * 0x10000 + 1)) >> 16;
    return ((value & 0x0000FFFF0000FFFF) * (10000 * 0x100000000 + 1)) >> 32;
}

// The first `byte` from `at`, or npos: sixteen bytes at a time near `at`, as cells and lines are short,
// the rest by the library's search.
std::size_t findByte(std::string_view text, char byte, std::size_t at) {
    for (const auto stop = at + 64; at + 16 <= text.size(); at += 16) {
        if (at >= stop) return text.find(byte, at);
        if (const auto bits = matches16(text.data() + at, byte))
            return at + static_cast<std::size_t>(std::countr_zero(bits));
    }
    for (; at < text.size(); ++at)
        if (text[at] == byte) return at;
    return std::string_view::npos;
}

// Calls `found` with each position of `byte` in order while it returns true.
template <typename Found> void eachByte(std::string_view text, char byte, Found found) {
    std::size_t at = 0;
    for (; at + 16 <= text.size(); at += 16)
        for (auto bits = matches16(text.data() + at, byte); bits; bits &= bits - 1)
            if (!found(at + static_cast<std::size_t>(std::countr_zero(bits)))) return;
    for (; at < text.size(); ++at)
        if (text[at] == byte && !found(at)) return;
}

// The parts between one-byte separators.
void splitAtByte(std::string_view text, char byte, std::vector<std::string_view>& out) {
    std::size_t from = 0;
    eachByte(text, byte, [&](std::size_t at) {
        out.push_back(text.substr(from, at - from));
        from = at + 1;
        return true;
    });
    out.push_back(text.substr(from));
}

// ASCII white space goes byte by byte; the Unicode trim runs only when a byte outside ASCII is left at
// an end.
std::string_view trimmedWhiteSpace(std::string_view text) {
    text = trimmedBytes(text, isAsciiSpace);
    if (text.empty() ||
        (static_cast<unsigned char>(text.front()) < 0x80 && static_cast<unsigned char>(text.back()) < 0x80))
        return text;
    for (;;) {
        const auto before = text.size();
        text = kadro::UnicodeText::trimmed(text);
        if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
        if (text.ends_with(byteOrderMark)) text.remove_suffix(byteOrderMark.size());
        if (text.size() == before) return text;
    }
}

// Byte length of a line break at `at`, or 0.
std::size_t lineBreakAt(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '\n' || c == '\r' || c == '\f' || c == '\v') return 1;
    const auto rest = text.substr(at);
    if (rest.starts_with("\xC2\x85")) return 2; // next line
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9"))
        return 3; // line/paragraph separator
    return 0;
}

#if !defined(__SSE2__)
// The high bit of each of the eight bytes at `bytes` that is a line feed, vertical tab, form feed,
// carriage return or outside ASCII, the bytes that may start a line break; no other bit.
std::uint64_t breakMask(const char* bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101, high = 0x8080808080808080;
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    const std::uint64_t low = word & ~high; // each byte below 0x80: sums below carry into no other byte
    const std::uint64_t fromLineFeed = low + ones * (0x80 - '\n');
    const std::uint64_t pastReturn = low + ones * (0x80 - '\r' - 1);
    return ((fromLineFeed & ~pastReturn) | word) & high;
}
#endif

// Bit i set where byte i of the sixteen at `bytes` may start a line break: a line feed, vertical tab,
// form feed, carriage return or a byte outside ASCII.
std::uint32_t breakCandidates16(const char* bytes) {
#if defined(__SSE2__)
    const auto chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    // Signed bytes: those outside ASCII are negative, and their high bits are the mask's own.
    const auto ascii = _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8('\n' - 1)),
                                     _mm_cmplt_epi8(chunk, _mm_set1_epi8('\r' + 1)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(chunk, ascii)));
#else
    if constexpr (std::endian::native == std::endian::little)
        return highBits(breakMask(bytes)) | highBits(breakMask(bytes + 8)) << 8;
    std::uint32_t out = 0;
    for (int i = 0; i < 16; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        out |= static_cast<std::uint32_t>(c >= 0x80 || (c >= '\n' && c <= '\r')) << i;
    }
    return out;
#endif
}

// The key of an ASCII line in `buffer`; nothing when a byte outside ASCII comes first.
std::optional<std::string_view> asciiKeyPrefix(std::string_view line, std::size_t limit,
                                               std::span<char> buffer) {
    std::size_t size = 0;
    for (const char byte : line) {
        if (size > limit || size == buffer.size()) break;
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80) return std::nullopt;
        if (!isAsciiSpace(c)) buffer[size++] = asciiUpper(c);
    }
    return std::string_view(buffer.data(), size);
}

// The line's key, cut after `limit` bytes.
std::string unicodeKeyPrefix(std::string_view line, std::size_t limit) {
    std::string key;
    bool ascii = true;
    for (std::size_t at = 0; at < line.size() && key.size() <= limit;) {
        const auto c = static_cast<unsigned char>(line[at]);
        if (c < 0x80) {
            if (!isAsciiSpace(c)) key += asciiUpper(c);
            ++at;
            continue;
        }
        ascii = false;
        auto length = kadro::UnicodeText::firstCharacterLength(line.substr(at));
        if (length == 0) length = 1;
        // A character is white space when trimming leaves nothing of it.
        const auto character = line.substr(at, length);
        if (!kadro::UnicodeText::trimmed(character).empty()) key += character;
        at += length;
    }
    return ascii ? key : kadro::UnicodeText::upperCased(key);
}

// The first byte after ASCII white space, upper-cased, when it is ASCII.
std::optional<char> leadingASCII(std::string_view line) {
    for (const char byte : line) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80) return std::nullopt;
        if (!isAsciiSpace(c)) return asciiUpper(c);
    }
    return std::nullopt;
}

// The first letters of the section keys and of the table heading "CHANNEL".
bool mayStartKey(char c) {
    return c == 'O' || c == 'T' || c == 'P' || c == 'M' || c == 'C';
}

} // namespace

std::string_view SessionTextReader::trimmed(std::string_view text, Trim trim) {
    if (trim == Trim::whiteSpace) return trimmedWhiteSpace(text);
    return trimmedBytes(text, [](unsigned char c) { return c == ' ' || c == '\t'; });
}

std::string SessionTextReader::crlfJoined(std::string text) {
    auto at = text.find("\r\n");
    if (at == std::string::npos) return text;
    std::size_t kept = at;
    for (; at < text.size(); ++at)
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) text[kept++] = text[at];
    text.resize(kept);
    return text;
}

// A one-byte separator is found by a byte search; a short one where its first and last bytes both
// match, sixteen places at a time, each such place then compared whole; a long one (a title) by the
// library's search, which skips ahead by pairs of bytes.
std::size_t SessionTextReader::find(std::string_view text, std::string_view separator, std::size_t from) {
    if (separator.size() <= 1) return separator.empty() ? std::min(from, text.size()) : findByte(text, separator.front(), from);
    if (separator.size() >= longSeparator) {
        if (from >= text.size()) return std::string_view::npos;
        const void* at = ::memmem(text.data() + from, text.size() - from, separator.data(), separator.size());
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
    }
    const auto last = separator.size() - 1;
    const auto matchesAt = [&](std::size_t at) {
        return std::memcmp(text.data() + at + 1, separator.data() + 1, last - 1) == 0;
    };
    // The sixteen places from `at`, less the first `skip` of them.
    const auto window = [&](std::size_t at, unsigned skip) {
        auto both = matches16(text.data() + at, separator.front()) & matches16(text.data() + at + last, separator.back());
        for (both = both >> skip << skip; both; both &= both - 1)
            if (const auto candidate = at + static_cast<std::size_t>(std::countr_zero(both)); matchesAt(candidate))
                return candidate;
        return std::string_view::npos;
    };
    if (from + last >= text.size()) return std::string_view::npos;
    if (text.size() < last + 16) {
        for (auto at = from; at + last < text.size(); ++at)
            if (text[at] == separator.front() && text[at + last] == separator.back() && matchesAt(at)) return at;
        return std::string_view::npos;
    }
    std::size_t at = from;
    for (; at + last + 16 <= text.size(); at += 16)
        if (const auto found = window(at, 0); found != std::string_view::npos) return found;
    // The last sixteen places, less those already looked at.
    const auto lastWindow = text.size() - last - 16;
    return at < text.size() - last ? window(lastWindow, static_cast<unsigned>(at - lastWindow)) : std::string_view::npos;
}

// Places where both texts' first and last bytes match, sixteen at a time, each then compared whole; the
// last places, too few for a step, one by one.
SessionTextReader::Either SessionTextReader::findEither(std::string_view text, std::string_view first,
                                                        std::string_view second, std::size_t from) {
    const auto at = [&](std::size_t place, std::string_view word) {
        return place + word.size() <= text.size() && std::memcmp(text.data() + place, word.data(), word.size()) == 0;
    };
    const auto reach = std::max(first.size(), second.size()) - 1;
    std::size_t place = from;
#if defined(__SSE2__)
    const auto load = [](const char* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); };
    const auto firstFront = _mm_set1_epi8(first.front()), firstBack = _mm_set1_epi8(first.back());
    const auto secondFront = _mm_set1_epi8(second.front()), secondBack = _mm_set1_epi8(second.back());
#endif
    for (; place + reach + 16 <= text.size(); place += 16) {
        const char* const bytes = text.data() + place;
#if defined(__SSE2__)
        // Both texts' candidates in one mask first, as most steps hold none.
        const auto chunk = load(bytes);
        const auto ones = _mm_and_si128(_mm_cmpeq_epi8(chunk, firstFront),
                                        _mm_cmpeq_epi8(load(bytes + first.size() - 1), firstBack));
        const auto twos = _mm_and_si128(_mm_cmpeq_epi8(chunk, secondFront),
                                        _mm_cmpeq_epi8(load(bytes + second.size() - 1), secondBack));
        if (!_mm_movemask_epi8(_mm_or_si128(ones, twos))) continue;
        const auto firsts = static_cast<std::uint32_t>(_mm_movemask_epi8(ones));
        const auto seconds = static_cast<std::uint32_t>(_mm_movemask_epi8(twos));
#else
        const auto firsts = matches16(bytes, first.front()) & matches16(bytes + first.size() - 1, first.back());
        const auto seconds = matches16(bytes, second.front()) & matches16(bytes + second.size() - 1, second.back());
#endif
        for (auto both = firsts | seconds; both; both &= both - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(both));
            if ((firsts >> bit & 1) && at(place + bit, first)) return {place + bit, false};
            if ((seconds >> bit & 1) && at(place + bit, second)) return {place + bit, true};
        }
    }
    for (; place < text.size(); ++place) {
        if (text[place] == first.front() && at(place, first)) return {place, false};
        if (text[place] == second.front() && at(place, second)) return {place, true};
    }
    return {};
}

std::size_t SessionTextReader::count(std::string_view text, char byte) {
    std::size_t out = 0, at = 0;
#if defined(__SSE2__)
    // Each byte lane counts its own matches, up to 255 steps at a time; then the lanes are summed.
    const auto needle = _mm_set1_epi8(byte);
    while (at + 16 <= text.size()) {
        auto counts = _mm_setzero_si128();
        for (int step = 0; step < 255 && at + 16 <= text.size(); ++step, at += 16) {
            const auto chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(chunk, needle));
        }
        const auto sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        out += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; at < text.size(); ++at)
        out += text[at] == byte;
    return out;
}

void SessionTextReader::splitInto(std::string_view text, std::string_view separator,
                                  std::vector<std::string_view>& out) {
    out.clear();
    if (separator.size() == 1) return splitAtByte(text, separator.front(), out);
    for (std::size_t from = 0;;) {
        const auto at = find(text, separator, from);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(from));
            return;
        }
        out.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

std::vector<std::string_view> SessionTextReader::split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> out;
    splitInto(text, separator, out);
    return out;
}

void SessionTextReader::cellsInto(std::string_view line, std::vector<std::string_view>& cells, Trim trim) {
    splitInto(line, "\t", cells);
    for (auto& cell : cells)
        cell = trimmed(cell, trim);
}

std::size_t SessionTextReader::tabsInto(std::string_view line, std::span<std::size_t> tabs) {
    std::size_t count = 0;
    const auto take = [&](std::size_t at, std::uint32_t bits) {
        for (; bits && count < tabs.size(); bits &= bits - 1)
            tabs[count++] = at + static_cast<std::size_t>(std::countr_zero(bits));
    };
    std::size_t at = 0;
    for (; count < tabs.size() && at + 16 <= line.size(); at += 16)
        take(at, matches16(line.data() + at, '\t'));
    if (count == tabs.size() || at == line.size()) return count;
    if (line.size() < 16) {
        for (; at < line.size() && count < tabs.size(); ++at)
            if (line[at] == '\t') tabs[count++] = at;
        return count;
    }
    // The last sixteen bytes, less those already looked at.
    const auto last = line.size() - 16;
    take(at, matches16(line.data() + last, '\t') >> (at - last));
    return count;
}

std::optional<std::int64_t> SessionTextReader::paddedInteger(std::string_view cell, Trim trim) {
    const char* at = cell.data();
    const char* const end = at + cell.size();
    while (at != end && *at == ' ')
        ++at;
    const char* const digits = at;
    // Unsigned, so a longer run of digits wraps instead of overflowing; up to 18 digits fit exactly.
    std::uint64_t value = 0;
    for (; at != end && static_cast<unsigned char>(*at - '0') < 10; ++at)
        value = value * 10 + static_cast<std::uint64_t>(*at - '0');
    const auto count = at - digits;
    while (at != end && *at == ' ')
        ++at;
    if (at == end && count > 0 && count <= 18) return static_cast<std::int64_t>(value);
    return integer(trimmed(cell, trim));
}

bool SessionTextReader::readPaddedInteger(std::string_view line, std::size_t from, std::size_t to, Trim trim,
                                          std::int64_t& value) {
    const auto cell = line.substr(from, to - from);
    const auto general = [&] {
        const auto read = paddedInteger(cell, trim);
        if (read) value = *read;
        return read.has_value();
    };
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        if (!cell.empty() && cell.size() <= 16 && line.size() >= 16) {
            // Sixteen bytes of the line holding the cell: from its start, or up to the line's end.
            const auto window = std::min(from, line.size() - 16);
            const auto [spaces, digits] = spacesAndDigits16(line.data() + window);
            const std::uint32_t inCell = (1u << cell.size()) - 1;
            const auto offset = from - window;
            const auto digit = (digits >> offset) & inCell;
            const auto run = digit >> (digit ? std::countr_zero(digit) : 0);
            // Spaces, one run of digits, spaces.
            if (!digit || (((spaces >> offset) | digit) & inCell) != inCell || (run & (run + 1)) != 0)
                return general();
            const auto first = offset + static_cast<std::size_t>(std::countr_zero(digit));
            const auto count = static_cast<std::size_t>(std::countr_one(run));
            const char* const bytes = line.data() + window;
            value = static_cast<std::int64_t>(count <= 8 ? digitsValue(bytes, first, count)
                                                         : digitsValue(bytes, first, count - 8) * 100000000 +
                                                               digitsValue(bytes, first + count - 8, 8));
            return true;
        }
    }
#endif
    return general();
}

std::size_t SessionTextReader::asciiLength(std::string_view text) {
    std::size_t at = 0;
#if defined(__SSE2__)
    for (; at + 16 <= text.size(); at += 16)
        if (const auto high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at))))
            return at + static_cast<std::size_t>(std::countr_zero(static_cast<std::uint32_t>(high)));
#endif
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

std::vector<std::string_view> SessionTextReader::cells(std::string_view line, Trim trim) {
    std::vector<std::string_view> out;
    cellsInto(line, out, trim);
    return out;
}

std::vector<std::string_view> SessionTextReader::lines(std::string_view text) {
    std::vector<std::string_view> out;
    out.reserve(count(text, '\n') + 1); // one allocation: a large text has lines by the hundred thousand
    std::size_t from = 0; // where the open line starts: candidates before it lie inside a break taken
    const auto take = [&](std::size_t at, std::uint32_t candidates) {
        for (; candidates; candidates &= candidates - 1) {
            const auto candidate = at + static_cast<std::size_t>(std::countr_zero(candidates));
            if (candidate < from) continue;
            if (const auto length = text[candidate] == '\n' ? 1 : lineBreakAt(text, candidate)) {
                out.push_back(text.substr(from, candidate - from));
                from = candidate + length;
            }
        }
    };
    std::size_t at = 0;
    for (; at + 16 <= text.size(); at += 16)
        if (const auto candidates = breakCandidates16(text.data() + at)) take(at, candidates);
    if (at < text.size() && text.size() >= 16) {
        // The last sixteen bytes, less those already looked at.
        const auto last = text.size() - 16;
        take(at, breakCandidates16(text.data() + last) >> (at - last));
    } else {
        for (; at < text.size(); ++at)
            take(at, 1);
    }
    out.push_back(text.substr(from));
    return out;
}

std::string SessionTextReader::key(std::string_view line) {
    return unicodeKeyPrefix(line, std::string::npos);
}

SessionTextReader::LineKey::LineKey(std::string_view line) {
    if (const auto first = leadingASCII(line); first && !mayStartKey(*first)) {
        // No key that counts starts with this letter: its first letter alone tells it from them.
        buffer_[0] = *first;
        view_ = std::string_view(buffer_, 1);
    } else if (const auto prefix = asciiKeyPrefix(line, limit, buffer_)) {
        view_ = *prefix;
    } else {
        fallback_ = unicodeKeyPrefix(line, limit);
        view_ = fallback_;
    }
}

bool SessionTextReader::isSectionKey(std::string_view key) {
    return std::find(sectionKeys.begin(), sectionKeys.end(), key) != sectionKeys.end();
}

std::size_t SessionTextReader::Hash::operator()(std::string_view text) const {
    constexpr std::uint64_t mix = 0x9E3779B97F4A7C15;
    std::uint64_t hash = text.size();
    if (text.size() < 8) {
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * mix;
    } else {
        // The last word overlaps the one before it unless the size is a multiple of eight.
        for (std::size_t at = 0; at + 8 < text.size(); at += 8)
            hash = (hash ^ wordAt(text.data() + at)) * mix;
        hash = (hash ^ wordAt(text.data() + text.size() - 8)) * mix;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

std::optional<std::int64_t> SessionTextReader::integer(std::string_view text) {
    // Up to 18 digits cannot overflow: read them without the general reader.
    if (!text.empty() && text.size() <= 18) {
        std::int64_t value = 0;
        std::size_t at = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            value = value * 10 + (text[at] - '0');
        if (at == text.size()) return value;
    }
    if (text.starts_with('+') || text.starts_with('-')) {
        if (text.size() < 2 || text[1] < '0' || text[1] > '9') return std::nullopt;
    }
    if (text.starts_with('+')) text.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace norvi::protools
