#pragma once
// The timecode of the session open in Pro Tools: its rate and its start, which an AAF's import meets.
#include "KadroApp/Pipeline/MultiAAF/MultiAAFPlacementCheck.h"

#include <optional>
#include <string>

namespace kadro {

struct OpenSessionClock {
    MultiAAFPlacementCheck::FrameRate rate;
    std::optional<std::string> start; // none when the session's text could not be read

    bool operator==(const OpenSessionClock&) const = default;
};

} // namespace kadro
