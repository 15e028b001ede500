#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace kadro::plist {

enum class PropertyListFailure {
    notRepresentable,  // a JSON value (null, a text with NUL, an integer or date out of range) has no plist form
    malformed,         // the bytes are not a well-formed property list
    unsupportedObject, // a well-formed object with no JSON form (UID, set, integer beyond 64 bits)
};

// A value that has no property-list form, or bytes that are not a property list we can read.
// The payload is the detail, naming the key path where there is one:
// "tracks[2].name: text holds a NUL character".
class PropertyListError : public CodedError<PropertyListFailure, std::string> {
public:
    using Kind = Case;
    PropertyListError(Kind kind, std::string detail);

    const std::string& detail() const noexcept { return payload(); }
};

} // namespace kadro::plist
