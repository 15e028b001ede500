#pragma once
#include "NorviRenameKit/Models/PatternMatch.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace norvi::rename {

// Reads a word written without boundaries ("breakglass", "STORMRAIN") as a compound when it splits
// wholly into known forms of three letters or more: an occurrence inside such a word stands as a
// word of its own when the letters before it and the letters after it are each one or more forms.
// A word is a run of letters without a lower-to-upper case change.
class CompoundWord {
public:
    // `matches` are every occurrence of every form in `normalized`, read case-blind.
    CompoundWord(std::span<const std::uint8_t> normalized, const std::vector<PatternMatch>& matches);

    bool isWholePart(std::int32_t start, std::int32_t end) const;

private:
    // Whether [from, to) is empty or a sequence of forms.
    bool spells(std::int32_t from, std::int32_t to) const;
    bool isPart(std::int32_t start, std::int32_t end) const;

    std::span<const std::uint8_t> normalized_;
    std::vector<std::pair<std::int32_t, std::int32_t>> parts_; // by start
};

} // namespace norvi::rename
