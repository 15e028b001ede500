#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace norvi::protools {

enum class PTSLExtensionFailure { timedOut, commandFailed, malformedResponse, notConnected };

struct PTSLExtensionFailureValues {
    // The command's name as the client writes it ("hostReadyCheck", "Import"); empty for notConnected.
    std::string command{};
    // commandFailed: the failure's detail; malformedResponse: the reply body (or its rendering).
    std::string detail{};
    bool operator==(const PTSLExtensionFailureValues&) const = default;
};

// The failures of the raw scripting client. The text is a technical description for log lines, e.g.
// "commandFailed(command: Import, message: No file)".
class PTSLExtensionError : public kadro::CodedError<PTSLExtensionFailure, PTSLExtensionFailureValues> {
public:
    using Kind = Case;

    static PTSLExtensionError timedOut(std::string command) {
        return {Kind::timedOut, {.command = std::move(command)}};
    }
    static PTSLExtensionError commandFailed(std::string command, std::string message) {
        return {Kind::commandFailed, {std::move(command), std::move(message)}};
    }
    static PTSLExtensionError malformedResponse(std::string command, std::string body) {
        return {Kind::malformedResponse, {std::move(command), std::move(body)}};
    }
    static PTSLExtensionError notConnected() { return {Kind::notConnected, {}}; }

    const std::string& command() const noexcept { return payload().command; }
    const std::string& detail() const noexcept { return payload().detail; }

private:
    PTSLExtensionError(Kind kind, Payload payload);
};

} // namespace norvi::protools
