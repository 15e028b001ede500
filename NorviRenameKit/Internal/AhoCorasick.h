#pragma once
#include "NorviRenameKit/Internal/FlatAutomaton.h"
#include "NorviRenameKit/Models/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace norvi::rename {

// Builds the Aho-Corasick trie with failure links over a list of patterns.
class AhoCorasick {
public:
    explicit AhoCorasick(const std::vector<std::string>& patterns);

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<std::int32_t>& patternLengths() const { return patternLengths_; }

    // Edges on characters outside the alphabet are left out of the flat tables.
    FlatAutomaton flattened() const;

private:
    void insert(const std::string& pattern, std::int32_t index);
    void buildFailureLinks();

    std::vector<Node> nodes_;
    std::vector<std::int32_t> patternLengths_;
};

} // namespace norvi::rename
