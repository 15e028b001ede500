#pragma once
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include "Morvane/Session/DocumentMarker.h"
#include "Morvane/Session/TimecodeCounting.h"
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The timeline's comment markers, events and descriptive markers: their type, position (as stored),
// timecode and comment, and every other property of the marker as text under the name the file's
// dictionary gives it. Nothing here throws.
struct MarkerExtractor {
    using PropertyNames = std::map<std::uint16_t, std::string>;

    // Records in slot order, then component order; empty without a timeline.
    static std::vector<DocumentMarker> extractMarkers(const AAFFile& aaf,
                                                      const std::optional<AAFObject>& timeline,
                                                      std::int64_t tcStartFrames,
                                                      const TimecodeCounting& counting);

    // One record, or nothing when the component is not a marker.
    static std::optional<DocumentMarker> marker(const AAFObject& component, double slotEditRate,
                                                std::int64_t tcStartFrames, const TimecodeCounting& counting,
                                                const PropertyNames& pidNames);

    // Local property identifier to name, from the meta-dictionary; the first definition wins.
    static PropertyNames propertyNames(const AAFFile& aaf);
};

} // namespace morvane
