#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>
#include <vector>

namespace norvi::protools {

// DeleteTracks; an empty list is written as [].
struct BodyDeleteTracks {
    std::vector<std::string> track_names;

    static constexpr std::tuple keys{BodyKey{"track_names", &BodyDeleteTracks::track_names}};
};

} // namespace norvi::protools
