#pragma once
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLTimelineLocationType.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>

namespace norvi::protools {

// A timeline position and its unit, inside a spot location; the text is written unchanged.
struct TimelineLocation {
    PTSLTimelineLocationType time_type;
    std::string location;

    static constexpr std::tuple keys{BodyKey{"time_type", &TimelineLocation::time_type},
                                     BodyKey{"location", &TimelineLocation::location}};
};

} // namespace norvi::protools
