#pragma once
// The names handed out to merged tracks in one merge: Pro Tools names made unique with ".N" suffixes,
// display names with " N" numbers. Each entry renews its cache, so within one AAF equal names always
// resolve alike (the two tracks of a pair get the same base).
#include "KadroApp/Pipeline/MultiAAF/MultiAAFNamePool.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace kadro {

class MultiAAFNamePools {
public:
    struct EntryCache {
        std::map<std::string, std::string> proToolsBase;
        std::map<std::string, std::string> displayBase;
    };

    // The merged Pro Tools name of a source track's Pro Tools name.
    std::string proToolsName(const std::string& source, EntryCache& cache);
    // The merged display name of a track whose source display name is `source` and whose merged Pro
    // Tools name is `finalName`.
    std::string displayName(const std::string& source, bool sameAsProToolsName, const std::string& finalName,
                            EntryCache& cache);

    // "Dialog 3" gives ("Dialog", 3); a name without a trailing number of at least 2 gives (name, 1).
    static std::pair<std::string, std::int64_t> splitTrailingNumber(const std::string& name);

private:
    std::string resolveBase(const std::string& base, EntryCache& cache);
    std::string resolveDisplayBase(const std::string& base, EntryCache& cache);

    MultiAAFNamePool proTools_;
    // The display bases in use, each as family or "family n" (n at least 2).
    std::set<std::string> displayBases_;
};

} // namespace kadro
