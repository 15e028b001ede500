/*
 * Turns a pattern list into a trie, adds failure links breadth first, and flattens the result into
 * integer tables. The constructor runs insertion and linking in that order, so nodes handed out
 * afterwards already carry the outputs of their suffixes. Nodes refer to one another by index into
 * one vector, with the root at 0.
 */
#include "NorviRenameKit/Internal/AhoCorasick.h"

#include "NorviRenameKit/Internal/KBBinaryFormat.h"

namespace norvi::rename {

AhoCorasick::AhoCorasick(const std::vector<std::string>& patterns) {
    nodes_.emplace_back();
    patternLengths_.reserve(patterns.size());
    for (const auto& p : patterns) patternLengths_.push_back(static_cast<std::int32_t>(p.size()));
    // An empty pattern is left out of the trie, where it would match at the root, but keeps its
    // index and its length 0.
    for (std::size_t i = 0; i < patterns.size(); ++i)
        if (!patterns[i].empty()) insert(patterns[i], static_cast<std::int32_t>(i));
    buildFailureLinks();
}

void AhoCorasick::insert(const std::string& pattern, std::int32_t index) {
    std::int32_t node = 0;
    for (char c : pattern) {
        auto it = nodes_[node].children.find(c);
        if (it != nodes_[node].children.end()) {
            node = it->second;
            continue;
        }
        auto child = static_cast<std::int32_t>(nodes_.size());
        // Growing the vector may move the nodes, so the parent is looked up again by index rather
        // than held by reference.
        nodes_.emplace_back();
        nodes_[node].children.emplace(c, child);
        node = child;
    }
    nodes_[node].outputs.push_back(index);
}

void AhoCorasick::buildFailureLinks() {
    std::vector<std::int32_t> queue;
    for (const auto& [c, child] : nodes_[0].children) {
        nodes_[child].fail = 0;
        queue.push_back(child);
    }
    // Breadth-first order means a failure target, being shallower, already has its full outputs
    // when they are copied. With "she" and "he", the node of "she" fails to that of "he" and
    // reports both, longest first.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        std::int32_t u = queue[head];
        for (const auto& [c, v] : nodes_[u].children) {
            std::int32_t l = nodes_[u].fail;
            while (l != 0 && !nodes_[l].children.contains(c)) l = nodes_[l].fail;
            auto found = nodes_[l].children.find(c);
            std::int32_t m = found == nodes_[l].children.end() ? 0 : found->second;
            nodes_[v].fail = m == v ? 0 : m;
            const auto inherited = nodes_[nodes_[v].fail].outputs;
            nodes_[v].outputs.insert(nodes_[v].outputs.end(), inherited.begin(), inherited.end());
            queue.push_back(v);
        }
    }
}

FlatAutomaton AhoCorasick::flattened() const {
    const auto n = static_cast<std::int32_t>(nodes_.size());
    const auto width = static_cast<std::size_t>(KBBinaryFormat::alphabetSize);
    FlatAutomaton flat;
    flat.nodeCount = n;
    flat.gotoTable.assign(static_cast<std::size_t>(n) * width, 0);
    flat.fail.assign(static_cast<std::size_t>(n), 0);
    flat.outputOffsets.assign(static_cast<std::size_t>(n) + 1, 0);
    for (std::size_t s = 0; s < nodes_.size(); ++s) {
        flat.fail[s] = nodes_[s].fail;
        for (const auto& [c, t] : nodes_[s].children) {
            std::int32_t o = KBBinaryFormat::ordinal(static_cast<std::uint8_t>(c));
            // Node t keeps its row even when the edge is dropped.
            if (o >= 0) flat.gotoTable[s * width + static_cast<std::size_t>(o)] = t;
        }
        flat.outputData.insert(flat.outputData.end(), nodes_[s].outputs.begin(), nodes_[s].outputs.end());
        flat.outputOffsets[s + 1] = static_cast<std::int32_t>(flat.outputData.size());
    }
    flat.patternLengths = patternLengths_;
    return flat;
}

} // namespace norvi::rename
