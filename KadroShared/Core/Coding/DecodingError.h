#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace kadro {

enum class DecodingFailure {
    valueDoesNotFit, // a missing key, a value of the wrong type or out of range, text that is not JSON
};

struct DecodingProblem {
    std::string keyPath;
    std::string problem;
    bool operator==(const DecodingProblem&) const = default;
};

// A value read from outside (a socket body, a settings file) does not fit its record.
// `keyPath` names where: "job.original.tracks[2].name".
class DecodingError : public CodedError<DecodingFailure, DecodingProblem> {
public:
    DecodingError(std::string keyPath, std::string problem);
    const std::string& keyPath() const noexcept { return payload().keyPath; }
    const std::string& problem() const noexcept { return payload().problem; }
};

} // namespace kadro
