#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace kadro {

enum class DecodingFailure {
    valueDoesNotFit,   // a missing key, a value of the wrong type or out of range, text that is not JSON
    notRepresentable,  // a JSON value (null, a text with NUL, an integer or date out of range) has no plist form
    malformed,         // the bytes are not a well-formed property list
    unsupportedObject, // a well-formed property-list object with no JSON form (UID, set, integer beyond 64 bits)
};

struct DecodingProblem {
    std::string keyPath;
    std::string problem;
    bool operator==(const DecodingProblem&) const = default;
};

// A value read from outside (a socket body, a settings file) does not fit its record, or a value has
// no property-list form, or bytes are not a property list we can read. `keyPath` names where, when it
// is known: "job.original.tracks[2].name".
class DecodingError : public CodedError<DecodingFailure, DecodingProblem> {
public:
    using Kind = Case;
    // valueDoesNotFit
    DecodingError(std::string keyPath, std::string problem);
    DecodingError(Kind kind, std::string keyPath, std::string problem);

    const std::string& keyPath() const noexcept { return payload().keyPath; }
    const std::string& problem() const noexcept { return payload().problem; }
};

} // namespace kadro
