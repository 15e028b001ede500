#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>

namespace norvi::editor {

// Unique lane names: a taken name gets its stem numbered from its next number.
struct LaneNames {
    // `requested` itself when free, else its stem numbered from its next number. The taken names are
    // lower-cased.
    static std::string uniqueTrackName(const std::string& requested,
                                       const std::unordered_set<std::string>& taken);
    // ("Take", 8) for "Take 7"; the whole name and 1 when it does not end in " <integer>".
    static std::pair<std::string, std::int64_t> numberedTrackNameParts(const std::string& name);
    // The key names compare by: full lower-casing, canonical composition.
    static std::string nameKey(const std::string& name);
};

} // namespace norvi::editor
