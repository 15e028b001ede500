#pragma once
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLTimelineLocationType.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>

namespace norvi::protools {

// A timeline position and its unit: a spot location, or a mix export's start or end. The text is
// written unchanged.
struct TimelineLocation {
    std::string location;
    PTSLTimelineLocationType time_type;

    static constexpr std::tuple keys{BodyKey{"location", &TimelineLocation::location},
                                     BodyKey{"time_type", &TimelineLocation::time_type}};
};

} // namespace norvi::protools
