#include "KadroShared/Core/Coding/DecodingError.h"

namespace kadro {

namespace {
std::string describe(const std::string& keyPath, const std::string& problem) {
    return keyPath.empty() ? problem : "'" + keyPath + "': " + problem;
}
} // namespace

DecodingError::DecodingError(std::string keyPath, std::string problem)
    : std::runtime_error(describe(keyPath, problem)), keyPath_(std::move(keyPath)), problem_(std::move(problem)) {}

} // namespace kadro
