/*
 * Splits editor text at its colons and forces each piece into the range of its position, so
 * unreadable input ends as zeros, not an error.
 */
#include "KadroShared/Core/Utils/TimecodeEntry.h"

#include "KadroShared/Core/Utils/EntryText.h"

#include <algorithm>
#include <cassert>

namespace kadro {

std::int64_t TimecodeEntry::clamped(std::string_view text, int position) {
    assert(position >= 0 && position < 4);
    const std::int64_t value = EntryText::integer(EntryText::trimmed(text)).value_or(0);
    return std::clamp<std::int64_t>(value, 0, highest.at(static_cast<std::size_t>(position)));
}

std::array<std::int64_t, 4> TimecodeEntry::parts(std::string_view text) {
    const auto pieces = EntryText::colonPieces(text);
    if (pieces.size() != 4) return {0, 0, 0, 0};
    std::array<std::int64_t, 4> fields{};
    // The index picks both the piece and its limit, so the order must stay hours to frames:
    // "25:61:10:40" gives 23, 59, 10, 29.
    for (int i = 0; i < 4; ++i) fields[static_cast<std::size_t>(i)] = clamped(pieces[static_cast<std::size_t>(i)], i);
    return fields;
}

std::string TimecodeEntry::string(const std::vector<std::int64_t>& fields) { return EntryText::joined(fields); }

} // namespace kadro
