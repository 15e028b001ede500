#pragma once
#include "Morvane/CFB/CFBDirectoryEntry.h"
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

// Children of every storage, computed once: a pre-order walk of each sibling tree (top, right
// subtree, left subtree), plus a look-up by (parent, exact name). A storage with few children is
// searched in place; the children of a larger one go into its own open-addressed table, built on
// the first look-up under it, whose slots keep part of each name's hash so that a probe reads an
// entry's name only when the hashes agree. The entries must outlive the index and never change.
class CFBDirectoryIndex {
public:
    CFBDirectoryIndex() = default;
    explicit CFBDirectoryIndex(const std::vector<CFBDirectoryEntry>& entries);

    // The children of an entry; empty for an index outside [0, n).
    std::span<const std::int32_t> children(std::int64_t of) const;
    // The first child reached under that exact name, or -1. Safe from several threads.
    std::int32_t child(std::int32_t parent, std::string_view name) const;

    const std::vector<std::int32_t>& childStart() const { return childStart_; }
    const std::vector<std::int32_t>& childList() const { return childList_; }
    // The storage each entry was listed under, -1 for none.
    const std::vector<std::int32_t>& parents() const { return parents_; }

    // Storages with more children than this are looked up through the table.
    static constexpr std::size_t scanLimit = 8;

private:
    struct Slot {
        std::int32_t child = -1; // -1 empty
        std::uint32_t tag = 0;   // the high half of the name's hash
    };
    struct Table {
        std::once_flag built;
        std::vector<Slot> slots; // a power of two in size, at most half full
    };
    const std::vector<Slot>& slotsOf(std::int32_t parent) const;
    std::size_t findSlot(const std::vector<Slot>& slots, std::string_view name, std::size_t hash) const;

    const CFBDirectoryEntry* entries_ = nullptr;
    std::vector<std::int32_t> childStart_;
    std::vector<std::int32_t> childList_;
    std::vector<std::int32_t> parents_;
    std::vector<std::int32_t> tableOf_; // per entry, its table for storages past `scanLimit`, else -1
    std::unique_ptr<Table[]> tables_;
};

} // namespace morvane
