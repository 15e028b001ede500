#include "Morvane/CFB/CFBDirectoryIndex.h"

namespace morvane {

std::size_t CFBDirectoryIndex::NameKeyHash::operator()(const NameKey& key) const {
    const std::size_t h = std::hash<std::string>{}(key.name);
    return h ^ (std::hash<std::int32_t>{}(key.parent) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

CFBDirectoryIndex::CFBDirectoryIndex(const std::vector<CFBDirectoryEntry>& entries) {
    using T = CFBDirectoryEntry::EntryType;
    const auto n = entries.size();
    childStart_.reserve(n + 1);
    childList_.reserve(n);
    std::vector<bool> placed(n, false);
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
            byName_.try_emplace(NameKey{static_cast<std::int32_t>(i), entries[s].name},
                                static_cast<std::int32_t>(s));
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
    const auto found = byName_.find(NameKey{parent, name});
    return found == byName_.end() ? -1 : found->second;
}

} // namespace morvane
