/*
 * Builds the message of a decoding error from its kind, key path and problem, then gives the base
 * all three: the kind as the case, path and problem as the payload, and the message. An empty key
 * path is left out of the message together with its colon.
 */
#include "KadroShared/Core/Coding/DecodingError.h"

namespace kadro {

namespace {
std::string located(const std::string& keyPath, const std::string& problem) {
    return keyPath.empty() ? problem : keyPath + ": " + problem;
}

std::string describe(DecodingFailure kind, const std::string& keyPath, const std::string& problem) {
    switch (kind) {
    case DecodingFailure::valueDoesNotFit: return keyPath.empty() ? problem : "'" + keyPath + "': " + problem;
    case DecodingFailure::notRepresentable: return "no property-list form: " + located(keyPath, problem);
    case DecodingFailure::malformed: return "malformed property list: " + located(keyPath, problem);
    case DecodingFailure::unsupportedObject:
        return "unsupported property-list object: " + located(keyPath, problem);
    }
    return problem;
}
} // namespace

DecodingError::DecodingError(std::string keyPath, std::string problem)
    : DecodingError(Kind::valueDoesNotFit, std::move(keyPath), std::move(problem)) {}

// The strings are copied into the payload, not moved, because describe reads them in the same
// call.
DecodingError::DecodingError(Kind kind, std::string keyPath, std::string problem)
    : CodedError(kind, {keyPath, problem}, describe(kind, keyPath, problem)) {}

} // namespace kadro
