#pragma once
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include "Morvane/Session/TimecodeCounting.h"
#include <nlohmann/json.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The timeline's comment markers, events and descriptive markers as key/value records: "type",
// "position" (as stored), "timecode", "comment" and every other property of the marker as text
// under the name the file's dictionary gives it. Nothing here throws.
struct MarkerExtractor {
    using PropertyNames = std::map<std::uint16_t, std::string>;

    // Records in slot order, then component order; empty without a timeline.
    static std::vector<nlohmann::json> extractMarkers(const AAFFile& aaf, const std::optional<AAFObject>& timeline,
                                                      std::int64_t tcStartFrames, const TimecodeCounting& counting);

    // One record, or nothing when the component is not a marker.
    static std::optional<nlohmann::json> marker(const AAFObject& component, double slotEditRate,
                                                std::int64_t tcStartFrames, const TimecodeCounting& counting,
                                                const PropertyNames& pidNames);

    // Local property identifier to name, from the meta-dictionary; the first definition wins.
    static PropertyNames propertyNames(const AAFFile& aaf);
};

} // namespace morvane
