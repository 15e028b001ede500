#pragma once
// Track-name lists as messages and log lines write them.
#include "KadroApp/ProTools/TrackNameList.h"

#include <string>
#include <vector>

namespace kadro {

struct NameList {
    // A, B, C
    static std::string joined(const std::vector<std::string>& names) {
        std::string out;
        for (const auto& n : names)
            out += (out.empty() ? "" : ", ") + n;
        return out;
    }
    // ["A", "B", "C"]
    static std::string quoted(const std::vector<std::string>& names) { return TrackNameList::quoted(names); }
};

} // namespace kadro
