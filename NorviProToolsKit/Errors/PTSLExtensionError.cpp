/*
 * Builds the log text of an extension error once, in the constructor, from its kind and payload.
 */
#include "NorviProToolsKit/Errors/PTSLExtensionError.h"

namespace norvi::protools {

namespace {

const char* kindName(PTSLExtensionFailure kind) {
    switch (kind) {
    case PTSLExtensionFailure::timedOut:
        return "timedOut";
    case PTSLExtensionFailure::commandFailed:
        return "commandFailed";
    case PTSLExtensionFailure::malformedResponse:
        return "malformedResponse";
    case PTSLExtensionFailure::notConnected:
        return "notConnected";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn about an
    // enumerator that has no name here.
    return "unknown";
}

std::string describe(PTSLExtensionFailure kind, const PTSLExtensionFailureValues& values) {
    std::string text = kindName(kind);
    // This kind carries no command, so it stays a bare name instead of ending in an empty
    // "(command: )".
    if (kind == PTSLExtensionFailure::notConnected) return text;
    text += "(command: " + values.command;
    if (kind == PTSLExtensionFailure::commandFailed) text += ", message: " + values.detail;
    if (kind == PTSLExtensionFailure::malformedResponse) text += ", body: " + values.detail;
    return text + ")";
}

} // namespace

// The payload is passed on without a move because describe reads the same object and the order of
// argument evaluation is not fixed.
PTSLExtensionError::PTSLExtensionError(Kind kind, Payload payload)
    : CodedError(kind, payload, describe(kind, payload)) {}

} // namespace norvi::protools
