/*
 * Builds the text an error carries from its kind and payload, naming only the payload fields that
 * the kind uses.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinClassifierError.h"

namespace kadro {

namespace {

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

std::string describe(KelvrinClassifierFailure kind, const KelvrinClassifierFailureValues& p) {
    using Case = KelvrinClassifierFailure;
    switch (kind) {
    case Case::modelMissing:
        return "modelMissing(" + p.url.string() + ")";
    case Case::modelUnloadable:
        return "modelUnloadable(" + p.url.string() + ", reason: " + inQuotes(p.text) + ")";
    case Case::selfCheckFailed:
        return "selfCheckFailed(" + inQuotes(p.text) + ")";
    case Case::unreadableAudio:
        return "unreadableAudio(" + p.url.string() + ", reason: " + inQuotes(p.text) + ")";
    case Case::malformedOutput:
        return "malformedOutput(" + inQuotes(p.text) + ")";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new case has no text.
    return {};
}

} // namespace

// The payload is copied into the base, not moved: describe reads it in the same argument list,
// whose evaluation order is unspecified.
KelvrinClassifierError::KelvrinClassifierError(Case kind, Payload payload)
    : CodedError(kind, payload, describe(kind, payload)) {}

} // namespace kadro
