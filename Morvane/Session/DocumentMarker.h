#pragma once
#include "Morvane/Models/AAFSessionPayload.h"

#include <map>
#include <string>

namespace morvane {

class TextMembers;

// One marker of a session document: its record and the marker's other properties as text, by the
// names the file's dictionary gives them. A property named as a record's key stands in its place.
struct DocumentMarker {
    AAFSessionPayload::Marker record;
    std::map<std::string, std::string> properties;

    // Its object's members.
    void members(TextMembers& out) const;
};

} // namespace morvane
