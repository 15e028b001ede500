#include "Morvane/Session/PrettyJSONWriter.h"

#include <algorithm>
#include <charconv>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {

namespace {

bool standsAsItIs(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

// Text that `dump` writes between its quotes as it stands: printable ASCII but the quote and backslash.
bool writtenAsItStands(std::string_view text) {
    std::size_t at = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: a signed compare below 0x20 also catches the bytes at or above 0x80.
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F);
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i escaped = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(c, space), _mm_cmpeq_epi8(c, del)),
                                             _mm_or_si128(_mm_cmpeq_epi8(c, quote), _mm_cmpeq_epi8(c, backslash)));
        if (_mm_movemask_epi8(escaped) != 0) return false;
    }
#endif
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                       [](char c) { return standsAsItIs(static_cast<unsigned char>(c)); });
}

template <typename Integer> void appendDecimal(std::string& out, Integer value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

PrettyJSONWriter::PrettyJSONWriter(std::string& out)
    : out_(out),
      serializer_(nlohmann::detail::output_adapter<char, std::string>(out), ' ', nlohmann::json::error_handler_t::replace) {}

void PrettyJSONWriter::startMember() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    auto& level = levels_.back();
    if (level.empty) {
        out_ += level.open;
        out_ += '\n';
        level.empty = false;
    } else {
        out_ += ",\n";
    }
    out_.append(indent(), ' ');
}

void PrettyJSONWriter::quoted(std::string_view text) {
    if (!writtenAsItStands(text)) {
        serializer_.dump(nlohmann::json(std::string(text)), true, false, 2, indent());
        return;
    }
    out_ += '"';
    out_ += text;
    out_ += '"';
}

void PrettyJSONWriter::key(std::string_view name) {
    startMember();
    quoted(name);
    out_ += ": ";
    afterKey_ = true;
}

void PrettyJSONWriter::text(std::string_view text) {
    startMember();
    quoted(text);
}

void PrettyJSONWriter::value(const nlohmann::json& value) {
    startMember();
    serializer_.dump(value, true, false, 2, indent());
}

void PrettyJSONWriter::number(bool v) {
    startMember();
    out_ += v ? "true" : "false";
}

void PrettyJSONWriter::number(std::int64_t v) {
    startMember();
    appendDecimal(out_, v);
}

void PrettyJSONWriter::number(std::uint64_t v) {
    startMember();
    appendDecimal(out_, v);
}

void PrettyJSONWriter::open(char bracket) {
    startMember();
    levels_.push_back({bracket});
}

void PrettyJSONWriter::close(char bracket) {
    const bool empty = levels_.back().empty;
    const char open = levels_.back().open;
    levels_.pop_back();
    if (empty) {
        out_ += open;
    } else {
        out_ += '\n';
        out_.append(indent(), ' ');
    }
    out_ += bracket;
}

} // namespace morvane
