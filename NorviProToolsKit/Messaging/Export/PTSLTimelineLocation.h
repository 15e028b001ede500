#pragma once
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLTimelineLocationType.h"

#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>

namespace norvi::protools {

// The start or end time of a mix export; the text is written unchanged.
struct PTSLTimelineLocation {
    std::string location;
    PTSLTimelineLocationType time_type;

    static constexpr std::tuple keys{BodyKey{"location", &PTSLTimelineLocation::location},
                                     BodyKey{"time_type", &PTSLTimelineLocation::time_type}};
};

} // namespace norvi::protools
