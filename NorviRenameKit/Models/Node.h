#pragma once
#include <cstdint>
#include <map>
#include <vector>

namespace norvi::rename {

// One node of the automaton builder's trie.
struct Node {
    std::map<char, std::int32_t> children; // character -> child node index
    std::int32_t fail = 0;                 // failure node; 0 for the root and its children
    std::vector<std::int32_t> outputs;     // pattern indexes: own patterns, then the failure chain's

    bool operator==(const Node&) const = default;
};

} // namespace norvi::rename
