/*
 * A request with one field, which encodeFields writes through the keys tuple, even when empty.
 */
#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>

namespace norvi::protools {

// SelectAllClipsOnTrack.
struct BodySelectAllClipsOnTrack {
    std::string track_name;

    static constexpr std::tuple keys{BodyKey{"track_name", &BodySelectAllClipsOnTrack::track_name}};
};

} // namespace norvi::protools
