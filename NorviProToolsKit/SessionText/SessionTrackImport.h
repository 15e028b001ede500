#pragma once
#include "NorviProToolsKit/SessionText/SessionClipImport.h"

#include <string>
#include <vector>

namespace norvi::protools {

// One track of the open session's arrangement with its clips in the order of its event rows.
struct SessionTrackImport {
    std::string name; // may be empty
    std::vector<SessionClipImport> clips;

    bool operator==(const SessionTrackImport&) const = default;
};

} // namespace norvi::protools
