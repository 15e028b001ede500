#pragma once
#include "Morvane/Models/AAFSessionPayload.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace morvane {

// One marker of a session document: its record and the marker's other properties as text, by the
// names the file's dictionary gives them. A property named as a record's key stands in its place.
struct DocumentMarker {
    AAFSessionPayload::Marker record;
    std::map<std::string, std::string> properties;

    nlohmann::json object() const;
};

} // namespace morvane
