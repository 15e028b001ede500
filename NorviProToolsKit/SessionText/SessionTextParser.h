#pragma once
// Reads the session-info text export (times in samples) into ProToolsSessionText. Never fails: a
// missing value is empty or 0, an unreadable event row is left out and the first one per track logged.
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvi::protools {

class SessionTextParser {
public:
    using FileExists = std::function<bool(const std::string& path)>;

    // `sessionPath` may be empty; `fileExists` defaults to the file system's answer.
    static ProToolsSessionText parse(std::string_view text, const std::string& sessionPath = {},
                                     const FileExists& fileExists = {});

    // Directory candidates of a colon-separated location, each ending in "/".
    static std::vector<std::string> posixCandidates(std::string_view hfsLocation);
};

} // namespace norvi::protools
