#pragma once
#include "NorviProToolsKit/Envelope/PTSLVersion.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLTimelineLocationType.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <optional>

namespace norvi::protools {

// GetTimelineSelection: "location_type", or for an older host "time_scale" where it has a name for the unit.
struct BodyGetTimelineSelection {
    PTSLTimelineLocationType locationType;
    std::optional<PTSLVersion> hostVersion;
};

void encodeFields(kadro::KeyedEncoder& e, const BodyGetTimelineSelection& b);

} // namespace norvi::protools
