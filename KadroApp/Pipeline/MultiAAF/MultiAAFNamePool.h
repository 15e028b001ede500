#pragma once
// The track names of one multi-AAF job: every name handed out or reserved, and per requested name the
// next counter to try. Names compare as exact, case-sensitive text.
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace kadro {

struct MultiAAFNamePool {
    std::set<std::string> usedNames;
    std::map<std::string, std::int64_t> nextSuffix; // absent: 1

    // `requested` when free, else `requested` + "." + the first free counter; the result is taken.
    std::string uniquify(const std::string& requested);
};

} // namespace kadro
