#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace norvi::protools {

// SetTrackColor: a palette index for the named tracks.
struct BodySetTrackColor {
    std::vector<std::string> track_names;
    std::int64_t color_index;

    static constexpr std::tuple keys{BodyKey{"track_names", &BodySetTrackColor::track_names},
                                     BodyKey{"color_index", &BodySetTrackColor::color_index}};
};

} // namespace norvi::protools
