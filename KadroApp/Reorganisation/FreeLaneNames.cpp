#include "KadroApp/Reorganisation/FreeLaneNames.h"

#include "KadroShared/Core/Utils/NumberText.h"

#include <algorithm>

namespace kadro {

bool FreeLaneNames::isFree(const std::string& base) const {
    return !inUse_.count(base) && !inUse_.count(base + "_L") && !inUse_.count(base + "_R");
}

std::string FreeLaneNames::numbered(const std::string& stem, std::int64_t first) {
    auto [at, fresh] = resumeAt_.try_emplace(stem, first);
    std::int64_t& n = at->second;
    if (!fresh) n = std::max(n, first);
    for (;; ++n)
        if (std::string candidate = stem + " " + decimalText(n); isFree(candidate)) return candidate;
}

} // namespace kadro
