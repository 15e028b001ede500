/*
 * Runs the automaton straight from the buffer's little-endian tables, one symbol per input byte,
 * without building nodes. Reads are unchecked, so the code depends on the offsets and table
 * contents having passed CompiledKB's validation.
 */
#include "NorviRenameKit/Internal/CompiledAutomaton.h"

#include "NorviRenameKit/Internal/KBBinaryFormat.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

namespace norvi::rename {

std::int32_t CompiledAutomaton::at(std::size_t offset, std::size_t index) const {
    return static_cast<std::int32_t>(kadro::loadU32LE(blob_->data() + offset + index * 4));
}

std::vector<PatternMatch> CompiledAutomaton::search(std::span<const std::uint8_t> input) const {
    std::vector<PatternMatch> matches;
    matches.reserve(input.size());
    const auto width = static_cast<std::size_t>(KBBinaryFormat::alphabetSize);
    std::int32_t s = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const std::int32_t o = KBBinaryFormat::ordinal(input[i]);
        if (o < 0) {
            s = 0;
            continue;
        }
        const auto symbol = static_cast<std::size_t>(o);
        // Falls back to shorter suffixes until one has an edge for the symbol; at the root a
        // missing edge reads 0, which leaves the search there.
        while (s != 0 && at(gotoOffset_, static_cast<std::size_t>(s) * width + symbol) == 0)
            s = at(failOffset_, static_cast<std::size_t>(s));
        s = at(gotoOffset_, static_cast<std::size_t>(s) * width + symbol);

        const auto end = static_cast<std::int32_t>(i + 1);
        const auto first = static_cast<std::size_t>(at(outputOffsetsOffset_, static_cast<std::size_t>(s)));
        const auto last = static_cast<std::size_t>(at(outputOffsetsOffset_, static_cast<std::size_t>(s) + 1));
        for (std::size_t k = first; k < last; ++k) {
            const std::int32_t p = at(outputDataOffset_, k);
            // Ends are exclusive: a pattern of length 4 ending on byte 6 gives 3 to 7.
            matches.push_back({p, end - patternLengths_[static_cast<std::size_t>(p)], end});
        }
    }
    return matches;
}

} // namespace norvi::rename
