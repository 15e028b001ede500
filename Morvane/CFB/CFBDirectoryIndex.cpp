#include "Morvane/CFB/CFBDirectoryIndex.h"

#include <functional>
#include <memory>

namespace morvane {

namespace {

std::size_t hashOf(std::string_view name) {
    const std::uint64_t h = std::hash<std::string_view>{}(name);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// The part of a hash a slot keeps: the bits above those that place it.
std::uint32_t tagOf(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
}

} // namespace

CFBDirectoryIndex::CFBDirectoryIndex(const std::vector<CFBDirectoryEntry>& entries) : entries_(entries.data()) {
    using T = CFBDirectoryEntry::EntryType;
    const auto n = entries.size();
    // The links gathered in one sequential pass: the walks below jump around the directory, and
    // jump far less in a table this small than in the entries themselves.
    struct Links {
        std::uint32_t left, right, child;
        bool holdsChildren;
    };
    const auto links = std::make_unique_for_overwrite<Links[]>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& e = entries[i];
        links[i] = {e.leftID, e.rightID, e.childID, e.type == T::storage || e.type == T::root};
    }
    childStart_.resize(n + 1);
    // Each entry is placed once, and a walk stacks at most two links per entry it places, so both
    // arrays are sized once and filled by position.
    childList_.resize(n);
    parents_.assign(n, -1); // also marks an entry as placed: each goes under one storage at most
    tableOf_.assign(n, -1);
    std::int32_t tables = 0;
    const auto stack = std::make_unique_for_overwrite<std::uint32_t[]>(2 * n + 1);
    // Through plain pointers: the stores into one array are then not taken to change the others.
    auto* const starts = childStart_.data();
    auto* const list = childList_.data();
    auto* const parents = parents_.data();
    std::size_t placed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto first = placed;
        starts[i] = static_cast<std::int32_t>(first);
        if (!links[i].holdsChildren || links[i].child >= n) continue;
        std::size_t top = 0;
        stack[top++] = links[i].child;
        while (top > 0) {
            const std::uint32_t s = stack[--top];
            if (parents[s] >= 0) continue;
            parents[s] = static_cast<std::int32_t>(i);
            list[placed++] = static_cast<std::int32_t>(s);
            // Most links are "none": only entries are stacked.
            const auto& at = links[s];
            if (at.left < n) stack[top++] = at.left;
            if (at.right < n) stack[top++] = at.right;
        }
        if (placed - first > scanLimit) tableOf_[i] = tables++;
    }
    childList_.resize(placed);
    childStart_[n] = static_cast<std::int32_t>(childList_.size());
    tables_ = std::make_unique<Table[]>(static_cast<std::size_t>(tables));
}

std::span<const std::int32_t> CFBDirectoryIndex::children(std::int64_t of) const {
    if (of < 0 || static_cast<std::size_t>(of) + 1 >= childStart_.size()) return {};
    const auto begin = static_cast<std::size_t>(childStart_[static_cast<std::size_t>(of)]);
    const auto end = static_cast<std::size_t>(childStart_[static_cast<std::size_t>(of) + 1]);
    return std::span<const std::int32_t>(childList_).subspan(begin, end - begin);
}

std::size_t CFBDirectoryIndex::findSlot(const std::vector<Slot>& slots, std::string_view name, std::size_t hash) const {
    const std::size_t mask = slots.size() - 1;
    const auto tag = tagOf(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const auto& slot = slots[i];
        if (slot.child < 0 || (slot.tag == tag && entries_[slot.child].name == name)) return i;
    }
}

const std::vector<CFBDirectoryIndex::Slot>& CFBDirectoryIndex::slotsOf(std::int32_t parent) const {
    auto& table = tables_[static_cast<std::size_t>(tableOf_[static_cast<std::size_t>(parent)])];
    std::call_once(table.built, [&] {
        const auto list = children(parent);
        std::size_t capacity = 16;
        while (capacity < 2 * list.size()) capacity *= 2;
        table.slots.assign(capacity, Slot{});
        for (const auto c : list) {
            const auto hash = hashOf(entries_[c].name);
            auto& slot = table.slots[findSlot(table.slots, entries_[c].name, hash)];
            if (slot.child < 0) slot = {c, tagOf(hash)}; // the first child under a name keeps it
        }
    });
    return table.slots;
}

std::int32_t CFBDirectoryIndex::child(std::int32_t parent, std::string_view name) const {
    const auto list = children(parent);
    if (list.size() <= scanLimit) {
        for (const auto c : list)
            if (entries_[c].name == name) return c;
        return -1;
    }
    const auto& slots = slotsOf(parent);
    return slots[findSlot(slots, name, hashOf(name))].child;
}

} // namespace morvane
