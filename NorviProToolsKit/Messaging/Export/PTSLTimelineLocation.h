#pragma once
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLTimelineLocationType.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace norvi::protools {

// The start or end time of a mix export; the text is written unchanged.
struct PTSLTimelineLocation {
    std::string location;
    PTSLTimelineLocationType time_type;
};

inline void encodeFields(kadro::KeyedEncoder& e, const PTSLTimelineLocation& l) {
    e("location", l.location);
    e("time_type", l.time_type);
}

} // namespace norvi::protools
