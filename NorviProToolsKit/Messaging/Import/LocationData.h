#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLSpotLocationType.h"
#include "NorviProToolsKit/Messaging/Import/TimelineLocation.h"

#include <optional>

namespace norvi::protools {

// The spot location of an audio import: which point of each clip lands on `location`. The spot type's
// token follows the host version; the unit inside `location` does not.
struct LocationData {
    PTSLSpotLocationType location_type;
    TimelineLocation location;
    std::optional<PTSLVersion> hostVersion;
};

inline void encodeFields(kadro::KeyedEncoder& e, const LocationData& l) {
    e("location_type", std::string(token(l.location_type, l.hostVersion)));
    e("location", encodeObject(l.location));
}

} // namespace norvi::protools
