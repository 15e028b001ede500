#pragma once
#include <cstdint>
#include <vector>

namespace norvi::rename {

// The automaton as flat tables of 32-bit integers, as the compiled buffer stores them.
struct FlatAutomaton {
    std::int32_t nodeCount = 0;
    std::vector<std::int32_t> gotoTable;     // nodeCount x 37, row-major; 0 = no child
    std::vector<std::int32_t> fail;          // nodeCount
    std::vector<std::int32_t> outputOffsets; // nodeCount + 1
    std::vector<std::int32_t> outputData;    // pattern indexes, node after node
    std::vector<std::int32_t> patternLengths;

    bool operator==(const FlatAutomaton&) const = default;
};

} // namespace norvi::rename
