#include "KadroShared/Core/Coding/DecodingError.h"

namespace kadro {

namespace {
std::string describe(const std::string& keyPath, const std::string& problem) {
    return keyPath.empty() ? problem : "'" + keyPath + "': " + problem;
}
} // namespace

DecodingError::DecodingError(std::string keyPath, std::string problem)
    : CodedError(Case::valueDoesNotFit, {keyPath, problem}, describe(keyPath, problem)) {}

} // namespace kadro
