/*
 * Shapes counter text in two independent passes: one rebuilds the label from its digits alone, the
 * other carries excess seconds and minutes upward.
 */
#include "KadroShared/Core/Utils/TimecodeCounterEntry.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/EntryText.h"

#include <cstdint>
#include <vector>

namespace kadro {

std::string TimecodeCounterEntry::formatted(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.size() > 8) digits.erase(0, digits.size() - 8);
    // The cut to eight must come first, since with more digits the unsigned 8 - size would wrap to
    // a huge pad count. "123" pads to "00000123" and reads 00:00:01:23.
    digits.insert(0, 8 - digits.size(), '0');
    return digits.substr(0, 2) + ':' + digits.substr(2, 2) + ':' + digits.substr(4, 2) + ':' + digits.substr(6, 2);
}

std::string TimecodeCounterEntry::carryingOverflow(std::string_view text) {
    const auto pieces = EntryText::colonPieces(text);
    if (pieces.size() != 4) return std::string(text);
    std::vector<std::int64_t> f;
    for (auto piece : pieces) f.push_back(EntryText::integer(piece).value_or(0));
    const std::int64_t h = f[0], m = f[1], s = f[2];
    const auto minutes = checkedAdd(m, s / 60);
    const auto hours = minutes ? checkedAdd(h, *minutes / 60) : std::nullopt;
    if (!hours) return std::string(text);
    return EntryText::joined({*hours, *minutes % 60, s % 60, f[3]});
}

} // namespace kadro
