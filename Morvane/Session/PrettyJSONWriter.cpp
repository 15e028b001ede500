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
        const __m128i control = _mm_or_si128(_mm_cmplt_epi8(c, space), _mm_cmpeq_epi8(c, del));
        const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(c, quote), _mm_cmpeq_epi8(c, backslash));
        const __m128i escaped = _mm_or_si128(control, marks);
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

std::size_t PrettyJSONWriter::separatorSize() const {
    return afterKey_ || levels_.empty() ? 0 : 2 + indent();
}

char* PrettyJSONWriter::writeSeparator(char* into) {
    if (afterKey_) {
        afterKey_ = false;
        return into;
    }
    if (levels_.empty()) return into;
    auto& level = levels_.back();
    *into++ = level.empty ? level.open : ',';
    *into++ = '\n';
    level.empty = false;
    return std::fill_n(into, indent(), ' ');
}

void PrettyJSONWriter::startMember() {
    const auto size = separatorSize();
    if (size <= pieceBytes) {
        char piece[pieceBytes];
        out_.append(piece, writeSeparator(piece));
        return;
    }
    std::string deep(size, ' ');
    writeSeparator(deep.data());
    out_ += deep;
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

// The separator, the quoted text and `after`, appended at once when they fit in one piece.
bool PrettyJSONWriter::appendPlain(std::string_view text, std::string_view after) {
    if (separatorSize() + text.size() + 2 + after.size() > pieceBytes || !writtenAsItStands(text))
        return false;
    char piece[pieceBytes];
    auto* end = writeSeparator(piece);
    *end++ = '"';
    end = std::copy(text.begin(), text.end(), end);
    *end++ = '"';
    end = std::copy(after.begin(), after.end(), end);
    out_.append(piece, end);
    return true;
}

void PrettyJSONWriter::key(std::string_view name) {
    if (!appendPlain(name, ": ")) {
        startMember();
        quoted(name);
        out_ += ": ";
    }
    afterKey_ = true;
}

void PrettyJSONWriter::text(std::string_view text) {
    if (appendPlain(text, {})) return;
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
