#include "Morvane/Session/PrettyJSONWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {

namespace {

constexpr std::uint64_t eachByte = 0x0101010101010101;
constexpr std::uint64_t highBits = 0x8080808080808080;

// Whether any of eight bytes is one `dump` escapes (below 0x20, a quote or a backslash) or one above
// ASCII, which the caller checks as UTF-8.
inline bool escapesAny(std::uint64_t bytes) {
    const auto zeroIn = [](std::uint64_t v) { return (v - eachByte) & ~v; };
    const std::uint64_t below = (bytes - eachByte * 0x20) & ~bytes;
    const std::uint64_t quotes = zeroIn(bytes ^ (eachByte * '"')) | zeroIn(bytes ^ (eachByte * '\\'));
    const std::uint64_t marked = bytes | below | quotes;
    return (marked & highBits) != 0;
}

std::uint64_t load64(const char* at) {
    std::uint64_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

std::uint32_t load32(const char* at) {
    std::uint32_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

template <typename Word> void store(char* at, Word bytes) { std::memcpy(at, &bytes, sizeof bytes); }

// Fewer than sixteen bytes, read and written as at most two words that may overlap; fewer than four
// checked as a word padded with 'a'.
inline bool shortCopiedAsItStands(char* into, const char* text, std::size_t size) {
    if (size >= 8) {
        const auto first = load64(text), last = load64(text + size - 8);
        if (escapesAny(first) || escapesAny(last)) return false;
        store(into, first);
        store(into + size - 8, last);
        return true;
    }
    if (size >= 4) {
        const auto first = load32(text), last = load32(text + size - 4);
        if (escapesAny(first | std::uint64_t{last} << 32)) return false;
        store(into, first);
        store(into + size - 4, last);
        return true;
    }
    if (size == 0) return true;
    std::uint64_t bytes = eachByte * 'a';
    for (const std::size_t at : {std::size_t{0}, size / 2, size - 1})
        bytes = bytes << 8 | static_cast<unsigned char>(text[at]);
    if (escapesAny(bytes)) return false;
    std::copy_n(text, size, into);
    return true;
}

// Copies the text to `into`, which has room for it, giving whether it is ASCII that `dump` writes as
// it stands; when it is not, what was copied is not text.
inline bool copiedAsItStands(char* into, std::string_view text) {
    const auto size = text.size();
    if (size < 16) return shortCopiedAsItStands(into, text.data(), size);
#if defined(__SSE2__)
    // Sixteen bytes at a time, the last sixteen overlapping: a signed compare below 0x20 also catches
    // the bytes at or above 0x80.
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    const auto copied = [&](std::size_t at) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(c, quote), _mm_cmpeq_epi8(c, backslash));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(into + at), c);
        return _mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(c, space), marks)) == 0;
    };
    for (std::size_t at = 0; at + 16 <= size; at += 16)
        if (!copied(at)) return false;
    return copied(size - 16);
#else
    for (std::size_t at = 0; at + 8 <= size; at += 8)
        if (!shortCopiedAsItStands(into + at, text.data() + at, 8)) return false;
    return shortCopiedAsItStands(into + size - 8, text.data() + size - 8, 8);
#endif
}

// The length of the well-formed UTF-8 sequence of two to four bytes at the start of `rest`, or 0.
std::size_t sequenceLength(std::string_view rest) {
    const auto at = [&rest](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    const auto lead = at(0);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (length == 0 || rest.size() < length) return 0;
    // The second byte's range narrows after E0, ED, F0 and F4: no overlong forms, surrogates or
    // code points past U+10FFFF.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    return length;
}

// Whether `dump` writes the text as it stands between its quotes: well-formed UTF-8 without a control
// byte, quote or backslash.
bool wellFormedPlain(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\') return false;
            ++i;
            continue;
        }
        const auto length = sequenceLength(text.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// A newline and the deepest indent written: line breaks copy their part of it in whole chunks, the
// writer keeping room for a chunk past the text.
constexpr std::size_t deepestIndent = 254;
constexpr std::size_t chunk = PrettyJSONWriter::lineSlack;
constexpr auto newlineAndSpaces = [] {
    std::array<char, 1 + deepestIndent + chunk> text{};
    text.fill(' ');
    text[0] = '\n';
    return text;
}();

// A newline and `depth` spaces at `into`; gives their end.
inline char* lineBreak(char* into, std::size_t depth) {
    if (depth > deepestIndent) {
        *into++ = '\n';
        return std::fill_n(into, depth, ' ');
    }
    // The usual indents take one chunk.
    std::memcpy(into, newlineAndSpaces.data(), chunk);
    for (std::size_t at = chunk; at < 1 + depth; at += chunk)
        std::memcpy(into + at, newlineAndSpaces.data() + at, chunk);
    return into + 1 + depth;
}

char* copied(char* into, std::string_view text) {
    std::memcpy(into, text.data(), text.size());
    return into + text.size();
}

} // namespace

PrettyJSONWriter::PrettyJSONWriter(std::string& out)
    : out_(out), buffer_(out.data()), size_(out.size()) {}

PrettyJSONWriter::~PrettyJSONWriter() {
    trim();
}

void PrettyJSONWriter::reserve(std::size_t bytes) {
    out_.reserve(size_ + bytes);
    buffer_ = out_.data();
}

// `out_` itself holds the text, so that it is never copied whole once written. Its size runs a
// stretch ahead of the text, as long as the text at most: the stretch is cleared when made, while
// the text written over it soon after still finds it in the processor's cache.
void PrettyJSONWriter::grow(std::size_t bytes) {
    const auto wanted = size_ + std::max(bytes, std::clamp<std::size_t>(size_, 4096, stretch));
    if (wanted > out_.capacity()) out_.reserve(std::max(wanted, 2 * out_.capacity()));
    out_.resize(wanted);
    buffer_ = out_.data();
}

void PrettyJSONWriter::advance(char* end) {
    size_ = static_cast<std::size_t>(end - buffer_);
    if (levels_.empty()) trim();
}

void PrettyJSONWriter::trim() {
    if (out_.size() == size_) return;
    out_.resize(size_);
}

inline char* PrettyJSONWriter::writeSeparator(char* into) {
    if (afterKey_) {
        afterKey_ = false;
        return into;
    }
    if (levels_.empty()) return into;
    auto& level = levels_.back();
    *into++ = level.empty ? level.open : ',';
    level.empty = false;
    return lineBreak(into, indent());
}

void PrettyJSONWriter::escaped(std::string_view text) {
    if (wellFormedPlain(text)) {
        auto* into = room(text.size() + 2);
        *into++ = '"';
        into = copied(into, text);
        *into++ = '"';
        advance(into);
        return;
    }
    std::string quoted;
    nlohmann::detail::serializer<nlohmann::json> serializer(
        nlohmann::detail::output_adapter<char, std::string>(quoted), ' ', nlohmann::json::error_handler_t::replace);
    serializer.dump(nlohmann::json(std::string(text)), true, false, 2, indent());
    advance(copied(room(quoted.size()), quoted));
}

void PrettyJSONWriter::dumped(const nlohmann::json& value) {
    std::string text;
    nlohmann::detail::serializer<nlohmann::json> serializer(
        nlohmann::detail::output_adapter<char, std::string>(text), ' ', nlohmann::json::error_handler_t::replace);
    serializer.dump(value, true, false, 2, indent());
    advance(copied(room(text.size()), text));
}

void PrettyJSONWriter::key(std::string_view name) {
    auto* into = writeSeparator(room(separatorSize() + name.size() + 4));
    *into = '"';
    if (copiedAsItStands(into + 1, name)) {
        into += 1 + name.size();
        *into++ = '"';
    } else {
        advance(into);
        escaped(name);
        into = room(2);
    }
    *into++ = ':';
    *into++ = ' ';
    advance(into);
    afterKey_ = true;
}

void PrettyJSONWriter::text(std::string_view text) {
    auto* into = writeSeparator(room(separatorSize() + text.size() + 2));
    *into = '"';
    if (!copiedAsItStands(into + 1, text)) {
        advance(into);
        escaped(text);
        return;
    }
    into += 1 + text.size();
    *into++ = '"';
    advance(into);
}

void PrettyJSONWriter::value(const nlohmann::json& value) {
    auto* into = writeSeparator(room(separatorSize() + 4));
    if (value.is_null()) {
        advance(copied(into, "null"));
        return;
    }
    advance(into);
    dumped(value);
}

void PrettyJSONWriter::number(bool v) {
    advance(copied(writeSeparator(room(separatorSize() + 5)), v ? "true" : "false"));
}

void PrettyJSONWriter::number(std::int64_t v) {
    auto* into = writeSeparator(room(separatorSize() + 20));
    advance(std::to_chars(into, into + 20, v).ptr);
}

void PrettyJSONWriter::number(std::uint64_t v) {
    auto* into = writeSeparator(room(separatorSize() + 20));
    advance(std::to_chars(into, into + 20, v).ptr);
}

// As `dump` writes a number of floating point: its shortest digits, "null" when it is not finite.
void PrettyJSONWriter::number(double v) {
    constexpr std::size_t digits = 64;
    auto* into = writeSeparator(room(separatorSize() + digits));
    advance(std::isfinite(v) ? nlohmann::detail::to_chars(into, into + digits, v) : copied(into, "null"));
}

void PrettyJSONWriter::open(char bracket) {
    auto* into = writeSeparator(room(separatorSize()));
    size_ = static_cast<std::size_t>(into - buffer_);
    levels_.push_back({bracket});
}

void PrettyJSONWriter::close(char bracket) {
    const bool empty = levels_.back().empty;
    const char open = levels_.back().open;
    levels_.pop_back();
    auto* into = room(separatorSize() + 1);
    if (empty)
        *into++ = open;
    else
        into = lineBreak(into, indent());
    *into++ = bracket;
    advance(into);
}

} // namespace morvane
