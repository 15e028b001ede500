#include "Morvane/CFB/CFBDirectoryIndex.h"

namespace morvane {

namespace {

std::size_t hashOf(std::int32_t parent, std::string_view name) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ static_cast<std::uint32_t>(parent);
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace

std::size_t CFBDirectoryIndex::findSlot(std::int32_t parent, std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(parent, name) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.child < 0) return i;
        if (slot.parent == parent && std::string_view(names_).substr(slot.offset, slot.length) == name) return i;
    }
}

void CFBDirectoryIndex::insert(std::int32_t parent, std::string_view name, std::int32_t child) {
    Slot& slot = slots_[findSlot(parent, name)];
    if (slot.child >= 0) return; // the first child under a name keeps it
    slot = {parent, child, static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(name.size())};
    names_.append(name);
}

CFBDirectoryIndex::CFBDirectoryIndex(const std::vector<CFBDirectoryEntry>& entries) {
    using T = CFBDirectoryEntry::EntryType;
    const auto n = entries.size();
    childStart_.reserve(n + 1);
    childList_.reserve(n);
    std::vector<bool> placed(n, false);
    std::size_t nameBytes = 0;
    for (const auto& entry : entries) nameBytes += entry.name.size();
    names_.reserve(nameBytes);
    std::size_t capacity = 16;
    while (capacity < 2 * n) capacity *= 2;
    slots_.assign(capacity, Slot{});
    std::vector<std::uint32_t> stack;
    for (std::size_t i = 0; i < n; ++i) {
        childStart_.push_back(static_cast<std::int32_t>(childList_.size()));
        const auto& parent = entries[i];
        if (parent.type != T::storage && parent.type != T::root) continue;
        if (parent.childID >= n) continue;
        stack.assign(1, parent.childID);
        while (!stack.empty()) {
            const std::uint32_t s = stack.back();
            stack.pop_back();
            if (s >= n || placed[s]) continue;
            placed[s] = true;
            childList_.push_back(static_cast<std::int32_t>(s));
            stack.push_back(entries[s].leftID);
            stack.push_back(entries[s].rightID);
            insert(static_cast<std::int32_t>(i), entries[s].name, static_cast<std::int32_t>(s));
        }
    }
    childStart_.push_back(static_cast<std::int32_t>(childList_.size()));
}

std::span<const std::int32_t> CFBDirectoryIndex::children(std::int64_t of) const {
    if (of < 0 || static_cast<std::size_t>(of) + 1 >= childStart_.size()) return {};
    const auto begin = static_cast<std::size_t>(childStart_[static_cast<std::size_t>(of)]);
    const auto end = static_cast<std::size_t>(childStart_[static_cast<std::size_t>(of) + 1]);
    return std::span<const std::int32_t>(childList_).subspan(begin, end - begin);
}

std::int32_t CFBDirectoryIndex::child(std::int32_t parent, const std::string& name) const {
    if (slots_.empty()) return -1;
    return slots_[findSlot(parent, name)].child;
}

} // namespace morvane
