#pragma once
// The session open in Pro Tools as the panel reads it: its session-info text export and, per clip name
// of the clip list, the clip's source range.
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <cstdint>
#include <map>
#include <string>

namespace kadro {

// A clip's source in and out points in its media file, in samples.
struct ClipSourceRange {
    std::int64_t start = 0;
    std::int64_t end = 0;

    bool operator==(const ClipSourceRange&) const = default;
};

struct LoadedProToolsSession {
    norvi::protools::ProToolsSessionText text;
    // Keyed by the name as the clip list gives it.
    std::map<std::string, ClipSourceRange> sourceRanges;

    bool operator==(const LoadedProToolsSession&) const = default;
};

} // namespace kadro
