#pragma once
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AUID.h"

#include <string>
#include <unordered_map>

namespace morvane::AAFAutomationDecoding {

// What a file says about its parameter, interpolation and type definitions, and the byte order it
// declares. Built once per file; a file without Header, Dictionary or MetaDictionary gives empty tables.
struct Definitions {
    using Names = std::unordered_map<AUID, std::string>;

    Names parameterNames;     // ParameterDefinition identification to name
    Names interpolationNames; // InterpolationDefinition identification to name
    Names typeNames;          // type definition identification to name (MetaDictionary)
    bool bigEndian = false;   // the Header's ByteOrder is "MM"

    Definitions() = default;
    explicit Definitions(const AAFFile& aaf);

    // Identification to name of each object with a 16-byte identification and a non-empty name;
    // the first object with a given identification wins.
    static Names names(const std::vector<AAFObject>& objects, std::uint16_t idPID, std::uint16_t namePID);
};

} // namespace morvane::AAFAutomationDecoding
