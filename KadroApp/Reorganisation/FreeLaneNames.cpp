/*
 * Keeps lower-cased names in use and searches upwards for a free number, remembering for each stem
 * where to resume.
 */
#include "KadroApp/Reorganisation/FreeLaneNames.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <algorithm>

namespace kadro {

FreeLaneNames::FreeLaneNames(const std::set<std::string>& inUse) {
    for (const auto& name : inUse)
        take(name);
}

void FreeLaneNames::take(const std::string& name) { inUse_.insert(UnicodeText::lowerCased(name)); }

bool FreeLaneNames::isFree(const std::string& base) const {
    const auto lower = UnicodeText::lowerCased(base);
    return !inUse_.count(lower) && !inUse_.count(lower + "_l") && !inUse_.count(lower + "_r");
}

std::string FreeLaneNames::numbered(const std::string& stem, std::int64_t first) {
    auto [at, fresh] = resumeAt_.try_emplace(stem, first);
    std::int64_t& n = at->second;
    // A later call may move the search forward through `first`, but not back.
    if (!fresh) n = std::max(n, first);
    // The search resumes at the name found, which the caller may not take.
    return TrackNameDedupe::firstFree(TrackNameDedupe::counting(stem, n), [&](const std::string& candidate) {
        // Refused candidates advance the stored number: with "SFX 1" and "SFX 2" in use, a search
        // from 1 leaves 3.
        if (isFree(candidate)) return true;
        ++n;
        return false;
    });
}

} // namespace kadro
