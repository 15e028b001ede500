#include "NorviRenameKit/Pipeline/CompoundWord.h"

#include "NorviRenameKit/Internal/AsciiText.h"
#include "NorviRenameKit/Pipeline/WordBoundary.h"

#include <algorithm>

namespace norvi::rename {

namespace {

bool isCaseChange(std::span<const std::uint8_t> bytes, std::int32_t at) {
    return ascii::isLower(bytes[static_cast<std::size_t>(at - 1)]) && ascii::isUpper(bytes[static_cast<std::size_t>(at)]);
}

bool isLetterAt(std::span<const std::uint8_t> bytes, std::int32_t at) {
    return ascii::isLetter(bytes[static_cast<std::size_t>(at)]);
}

} // namespace

CompoundWord::CompoundWord(std::span<const std::uint8_t> normalized, const std::vector<PatternMatch>& matches)
    : normalized_(normalized) {
    for (const auto& m : matches)
        if (isPart(m.start, m.end)) parts_.emplace_back(m.start, m.end);
    std::sort(parts_.begin(), parts_.end());
    parts_.erase(std::unique(parts_.begin(), parts_.end()), parts_.end());
}

bool CompoundWord::isPart(std::int32_t start, std::int32_t end) const {
    const auto n = static_cast<std::int32_t>(normalized_.size());
    if (start < 0 || end > n || WordBoundary::isShortOrStr(normalized_, start, end)) return false;
    for (std::int32_t i = start; i < end; ++i)
        if (!isLetterAt(normalized_, i) || (i > start && isCaseChange(normalized_, i))) return false;
    return true;
}

bool CompoundWord::isWholePart(std::int32_t start, std::int32_t end) const {
    if (!isPart(start, end)) return false;
    std::int32_t from = start, to = end;
    while (from > 0 && isLetterAt(normalized_, from - 1) && !isCaseChange(normalized_, from)) --from;
    const auto n = static_cast<std::int32_t>(normalized_.size());
    while (to < n && isLetterAt(normalized_, to) && !isCaseChange(normalized_, to)) ++to;
    return spells(from, start) && spells(end, to);
}

bool CompoundWord::spells(std::int32_t from, std::int32_t to) const {
    std::vector<bool> reached(static_cast<std::size_t>(to - from + 1), false);
    reached[0] = true;
    for (const auto& [start, end] : parts_) {
        if (start < from || end > to || !reached[static_cast<std::size_t>(start - from)]) continue;
        reached[static_cast<std::size_t>(end - from)] = true;
    }
    return reached.back();
}

} // namespace norvi::rename
