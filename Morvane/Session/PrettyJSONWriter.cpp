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

// The bytes `dump` writes between its quotes as they stand: printable ASCII but the quote and backslash.
constexpr std::array<bool, 256> standingBytes = [] {
    std::array<bool, 256> bytes{};
    for (int c = 0x20; c < 0x7F; ++c) bytes[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return bytes;
}();

bool writtenAsItStands(std::string_view text) {
    std::size_t at = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a signed compare below 0x20 also catches the bytes at or above 0x80.
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F);
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i control = _mm_or_si128(_mm_cmplt_epi8(c, space), _mm_cmpeq_epi8(c, del));
        const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(c, quote), _mm_cmpeq_epi8(c, backslash));
        const __m128i escaped = _mm_or_si128(control, marks);
        if (_mm_movemask_epi8(escaped) != 0) return false;
    }
#endif
    bool standing = true;
    for (; at < text.size(); ++at)
        standing &= standingBytes[static_cast<unsigned char>(text[at])];
    return standing;
}

// A newline and the deepest indent written: separators copy their part of it.
constexpr std::size_t deepestIndent = 254;
constexpr auto newlineAndSpaces = [] {
    std::array<char, 1 + deepestIndent> text{};
    text.fill(' ');
    text[0] = '\n';
    return text;
}();

char* copied(char* into, std::string_view text) {
    std::memcpy(into, text.data(), text.size());
    return into + text.size();
}

} // namespace

PrettyJSONWriter::PrettyJSONWriter(std::string& out) : out_(out) {}

PrettyJSONWriter::~PrettyJSONWriter() {
    flush();
}

void PrettyJSONWriter::grow(std::size_t bytes) {
    buffer_.resize(std::max({2 * buffer_.size(), size_ + bytes, std::size_t{4096}}));
}

void PrettyJSONWriter::advance(char* end) {
    size_ = static_cast<std::size_t>(end - buffer_.data());
    if (levels_.empty()) flush();
}

void PrettyJSONWriter::flush() {
    if (size_ == 0) return;
    if (out_.empty()) {
        buffer_.resize(size_);
        out_.swap(buffer_);
        buffer_.clear();
    } else {
        out_.append(buffer_.data(), size_);
    }
    size_ = 0;
}

char* PrettyJSONWriter::writeSeparator(char* into) {
    if (afterKey_) {
        afterKey_ = false;
        return into;
    }
    if (levels_.empty()) return into;
    auto& level = levels_.back();
    *into++ = level.empty ? level.open : ',';
    level.empty = false;
    const auto depth = indent();
    if (depth <= deepestIndent) return copied(into, std::string_view(newlineAndSpaces.data(), 1 + depth));
    *into++ = '\n';
    return std::fill_n(into, depth, ' ');
}

void PrettyJSONWriter::escaped(std::string_view text) {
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
    if (writtenAsItStands(name)) {
        *into++ = '"';
        into = copied(into, name);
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
    if (!writtenAsItStands(text)) {
        advance(into);
        escaped(text);
        return;
    }
    *into++ = '"';
    into = copied(into, text);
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
    size_ = static_cast<std::size_t>(into - buffer_.data());
    levels_.push_back({bracket});
}

void PrettyJSONWriter::close(char bracket) {
    const bool empty = levels_.back().empty;
    const char open = levels_.back().open;
    levels_.pop_back();
    auto* into = room(separatorSize() + 1);
    if (empty) {
        *into++ = open;
    } else {
        const auto depth = indent();
        if (depth <= deepestIndent) {
            into = copied(into, std::string_view(newlineAndSpaces.data(), 1 + depth));
        } else {
            *into++ = '\n';
            into = std::fill_n(into, depth, ' ');
        }
    }
    *into++ = bracket;
    advance(into);
}

} // namespace morvane
