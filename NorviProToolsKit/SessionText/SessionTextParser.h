#pragma once
// Reads the session-info text export into ProToolsSessionText, its event times in samples whatever
// form the text writes them in (SessionTextTimes). A missing value is empty or 0, an unreadable event
// row is left out and the first one per track logged; times in bars|beats, which depend on the tempo,
// throw SessionTextError rather than give a session without clips.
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
