#include "KadroApp/Reorganisation/FreeLaneNames.h"

#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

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
    if (!fresh) n = std::max(n, first);
    for (;; ++n)
        if (std::string candidate = stem + " " + decimalText(n); isFree(candidate)) return candidate;
}

} // namespace kadro
