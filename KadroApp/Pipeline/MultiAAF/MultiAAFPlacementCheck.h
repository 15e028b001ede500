#pragma once
// Facts the placement check of a multi-AAF import works with: the session's frame rate from Pro Tools'
// timecode-rate text, the message for an import that placed nothing measurable, and which origin
// Pro Tools counts positions from.
#include "KadroShared/Core/Utils/FrameRate.h"

#include <optional>
#include <string>

namespace kadro {

class MultiAAFPlacementCheck {
public:
    // Held as an optional by the import step for its whole run; set once, by the first agreeing track.
    enum class Origin { absolute, sessionRelative };

    using FrameRate = kadro::FrameRate;

    // None when the text's digits start with no known rate; the session's rate as FrameRate::of reads it
    // ("30 Drop" runs at 30).
    static std::optional<FrameRate> sessionFrameRate(const std::string& text);
    // The entry is named by the last component of a path.
    static std::string noTracksMessage(const std::string& entryName);
};

} // namespace kadro
