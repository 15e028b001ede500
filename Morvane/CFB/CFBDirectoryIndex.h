#pragma once
#include "Morvane/CFB/CFBDirectoryEntry.h"
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvane {

// Children of every storage, computed once: a pre-order walk of each sibling tree (top, right
// subtree, left subtree), plus a look-up by (parent, exact name).
class CFBDirectoryIndex {
public:
    struct NameKey {
        std::int32_t parent = -1;
        std::string name;
        bool operator==(const NameKey&) const = default;
    };
    struct NameKeyHash {
        std::size_t operator()(const NameKey& key) const;
    };

    CFBDirectoryIndex() = default;
    explicit CFBDirectoryIndex(const std::vector<CFBDirectoryEntry>& entries);

    // The children of an entry; empty for an index outside [0, n).
    std::span<const std::int32_t> children(std::int64_t of) const;
    // The first child reached under that exact name, or -1.
    std::int32_t child(std::int32_t parent, const std::string& name) const;

    const std::vector<std::int32_t>& childStart() const { return childStart_; }
    const std::vector<std::int32_t>& childList() const { return childList_; }

private:
    std::vector<std::int32_t> childStart_;
    std::vector<std::int32_t> childList_;
    std::unordered_map<NameKey, std::int32_t, NameKeyHash> byName_;
};

} // namespace morvane
