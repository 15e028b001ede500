#pragma once
#include "NorviRenameKit/Internal/Bytes.h"
#include "NorviRenameKit/Models/PatternMatch.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace norvi::rename {

class CompiledKB;

// A read-only view of the automaton's tables inside a validated compiled buffer.
class CompiledAutomaton {
public:
    // Every occurrence of every pattern, by end ascending and, for one end, longest first.
    // Bytes without a symbol (capitals included) cut every partial match.
    std::vector<PatternMatch> search(std::span<const std::uint8_t> input) const;

    const SharedBytes& blob() const { return blob_; }
    std::int32_t nodeCount() const { return nodeCount_; }
    std::int32_t patternCount() const { return patternCount_; }
    const std::vector<std::int32_t>& patternLengths() const { return patternLengths_; }
    std::size_t gotoOffset() const { return gotoOffset_; }
    std::size_t failOffset() const { return failOffset_; }
    std::size_t outputOffsetsOffset() const { return outputOffsetsOffset_; }
    std::size_t outputDataOffset() const { return outputDataOffset_; }

private:
    friend class CompiledKB; // only the validating reader makes one

    CompiledAutomaton() = default;
    std::int32_t at(std::size_t offset, std::size_t index) const;

    SharedBytes blob_;
    std::int32_t nodeCount_ = 0;
    std::int32_t patternCount_ = 0;
    std::size_t gotoOffset_ = 0;
    std::size_t failOffset_ = 0;
    std::size_t outputOffsetsOffset_ = 0;
    std::size_t outputDataOffset_ = 0;
    std::vector<std::int32_t> patternLengths_;
};

} // namespace norvi::rename
