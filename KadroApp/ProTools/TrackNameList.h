#pragma once
// Track names as the session's operations pass and log them.
#include <string>
#include <vector>

namespace kadro {

struct TrackNameList {
    // Names as log lines list them: ["A", "B"].
    static std::string quoted(const std::vector<std::string>& names);
    // The non-empty names in their order, each once.
    static std::vector<std::string> distinct(const std::vector<std::string>& names);
};

} // namespace kadro
