#pragma once
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLSpotLocationType.h"
#include "NorviProToolsKit/Messaging/Session/TimelineLocation.h"

#include <optional>

namespace norvi::protools {

// The spot location of an audio import: which point of each clip lands on `location`. The spot type's
// token follows the host version. Hosts before 2025.6 have no "location": they take the position as
// "location_value" in the unit "location_options" names, for the units they have a name for.
struct LocationData {
    PTSLSpotLocationType location_type;
    TimelineLocation location;
    std::optional<PTSLVersion> hostVersion;
};

inline void encodeFields(kadro::KeyedEncoder& e, const LocationData& l) {
    e("location_type", std::string(token(l.location_type, l.hostVersion)));
    const auto older = PTSLVocabulary::usesModernTokens(l.hostVersion)
                           ? std::nullopt
                           : legacyTrackOffsetOption(l.location.time_type);
    if (older) {
        e("location_value", l.location.location);
        e("location_options", std::string(*older));
    } else {
        e("location", encodeObject(l.location));
    }
}

} // namespace norvi::protools
