#pragma once
#include <cstdint>
#include <span>

namespace norvi::rename {

// Whether an occurrence in a name's normalised bytes stands as a word. A lower-to-upper case
// change counts as a boundary; digits and spaces always do.
class WordBoundary {
public:
    WordBoundary() = delete;
    static bool isWhole(std::span<const std::uint8_t> normalized, std::int32_t start, std::int32_t end);
    // The occurrence must be tested: short forms and "str" always are.
    static bool isShortOrStr(std::span<const std::uint8_t> normalized, std::int32_t start, std::int32_t end);
};

} // namespace norvi::rename
