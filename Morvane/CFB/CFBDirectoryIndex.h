#pragma once
#include "Morvane/CFB/CFBDirectoryEntry.h"
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Children of every storage, computed once: a pre-order walk of each sibling tree (top, right
// subtree, left subtree), plus a look-up by (parent, exact name) in an open-addressed table whose
// names live in one buffer of the index.
class CFBDirectoryIndex {
public:
    CFBDirectoryIndex() = default;
    explicit CFBDirectoryIndex(const std::vector<CFBDirectoryEntry>& entries);

    // The children of an entry; empty for an index outside [0, n).
    std::span<const std::int32_t> children(std::int64_t of) const;
    // The first child reached under that exact name, or -1.
    std::int32_t child(std::int32_t parent, const std::string& name) const;

    const std::vector<std::int32_t>& childStart() const { return childStart_; }
    const std::vector<std::int32_t>& childList() const { return childList_; }

private:
    struct Slot {
        std::int32_t parent = -1;
        std::int32_t child = -1; // -1: empty
        std::uint32_t offset = 0; // of the name in names_
        std::uint32_t length = 0;
    };
    std::size_t findSlot(std::int32_t parent, std::string_view name) const;
    void insert(std::int32_t parent, std::string_view name, std::int32_t child);

    std::vector<std::int32_t> childStart_;
    std::vector<std::int32_t> childList_;
    std::string names_;
    std::vector<Slot> slots_; // a power of two in size, at most half full
};

} // namespace morvane
