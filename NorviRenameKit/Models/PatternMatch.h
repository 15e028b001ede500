#pragma once
#include <cstdint>

namespace norvi::rename {

// One occurrence of a pattern: byte offsets into the searched bytes, end exclusive.
struct PatternMatch {
    std::int32_t patternIndex = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;

    bool operator==(const PatternMatch&) const = default;
};

} // namespace norvi::rename
