#pragma once
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLTimelineLocationType.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace norvi::protools {

// A timeline position and its unit, inside a spot location; the text is written unchanged.
struct TimelineLocation {
    PTSLTimelineLocationType time_type;
    std::string location;
};

inline void encodeFields(kadro::KeyedEncoder& e, const TimelineLocation& l) {
    e("time_type", l.time_type);
    e("location", l.location);
}

} // namespace norvi::protools
