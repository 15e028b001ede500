#include "NorviProToolsKit/Errors/PTSLExtensionError.h"

namespace norvi::protools {

namespace {

const char* kindName(PTSLExtensionError::Kind kind) {
    switch (kind) {
    case PTSLExtensionError::Kind::timedOut:
        return "timedOut";
    case PTSLExtensionError::Kind::commandFailed:
        return "commandFailed";
    case PTSLExtensionError::Kind::malformedResponse:
        return "malformedResponse";
    case PTSLExtensionError::Kind::notConnected:
        return "notConnected";
    }
    return "unknown";
}

} // namespace

PTSLExtensionError::PTSLExtensionError(Kind kind, std::string command, std::string detail)
    : kind_(kind), command_(std::move(command)), detail_(std::move(detail)) {
    description_ = kindName(kind_);
    if (kind_ == Kind::notConnected) return;
    description_ += "(command: " + command_;
    if (kind_ == Kind::commandFailed) description_ += ", message: " + detail_;
    if (kind_ == Kind::malformedResponse) description_ += ", body: " + detail_;
    description_ += ")";
}

PTSLExtensionError PTSLExtensionError::timedOut(std::string command) {
    return {Kind::timedOut, std::move(command), {}};
}

PTSLExtensionError PTSLExtensionError::commandFailed(std::string command, std::string message) {
    return {Kind::commandFailed, std::move(command), std::move(message)};
}

PTSLExtensionError PTSLExtensionError::malformedResponse(std::string command, std::string body) {
    return {Kind::malformedResponse, std::move(command), std::move(body)};
}

PTSLExtensionError PTSLExtensionError::notConnected() {
    return {Kind::notConnected, {}, {}};
}

} // namespace norvi::protools
