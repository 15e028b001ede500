/*
 * Decides from the neighbouring bytes whether an occurrence stands as a word, and which
 * occurrences need that test at all.
 */
#include "NorviRenameKit/Pipeline/WordBoundary.h"

#include "NorviRenameKit/Internal/AsciiText.h"

namespace norvi::rename {

bool WordBoundary::isWhole(std::span<const std::uint8_t> normalized, std::int32_t start, std::int32_t end) {
    const auto n = static_cast<std::int32_t>(normalized.size());
    // Refuses empty and out-of-range spans before any byte is indexed.
    if (start < 0 || end > n || start >= end) return false;
    // In "snareTop" both "snare" at 0-5 and "Top" at 5-8 pass, while "nare" at 1-5 fails on the
    // left.
    const bool left = start == 0 || !ascii::isLetter(normalized[start - 1]) ||
                      (ascii::isLower(normalized[start - 1]) && ascii::isUpper(normalized[start]));
    const bool right = end == n || !ascii::isLetter(normalized[end]) ||
                       (ascii::isLower(normalized[end - 1]) && ascii::isUpper(normalized[end]));
    return left && right;
}

bool WordBoundary::isShortOrStr(std::span<const std::uint8_t> normalized, std::int32_t start, std::int32_t end) {
    const std::int32_t length = end - start;
    if (length < 3) return true;
    return length == 3 && ascii::lowered(normalized[start]) == 's' && ascii::lowered(normalized[start + 1]) == 't' &&
           ascii::lowered(normalized[start + 2]) == 'r';
}

} // namespace norvi::rename
