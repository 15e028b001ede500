#include "NorviRenameKit/Pipeline/WordBoundary.h"

namespace norvi::rename {

namespace {
bool isUpper(std::uint8_t b) { return b >= 'A' && b <= 'Z'; }
bool isLower(std::uint8_t b) { return b >= 'a' && b <= 'z'; }
bool isLetter(std::uint8_t b) { return isUpper(b) || isLower(b); }
std::uint8_t lowered(std::uint8_t b) { return isUpper(b) ? static_cast<std::uint8_t>(b + 32) : b; }
} // namespace

bool WordBoundary::isWhole(std::span<const std::uint8_t> normalized, std::int32_t start, std::int32_t end) {
    const auto n = static_cast<std::int32_t>(normalized.size());
    if (start < 0 || end > n || start >= end) return false;
    const bool left = start == 0 || !isLetter(normalized[start - 1]) ||
                      (isLower(normalized[start - 1]) && isUpper(normalized[start]));
    const bool right = end == n || !isLetter(normalized[end]) ||
                       (isLower(normalized[end - 1]) && isUpper(normalized[end]));
    return left && right;
}

bool WordBoundary::isShortOrStr(std::span<const std::uint8_t> normalized, std::int32_t start, std::int32_t end) {
    const std::int32_t length = end - start;
    if (length < 3) return true;
    return length == 3 && lowered(normalized[start]) == 's' && lowered(normalized[start + 1]) == 't' &&
           lowered(normalized[start + 2]) == 'r';
}

} // namespace norvi::rename
