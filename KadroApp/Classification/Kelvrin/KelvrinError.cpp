/*
 * Composes the text of an audio classification error from its kind and payload. Each kind prints
 * its own name and just the payload fields that its factory fills in.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinError.h"

#include "KadroApp/Classification/Kelvrin/KelvrinNumbers.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <chrono>

namespace kadro {

namespace {

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

std::string describe(KelvrinFailure kind, const KelvrinFailureValues& p) {
    using Case = KelvrinFailure;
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
    case Case::notInstalled:
        return "notInstalled(" + p.url.string() + ")";
    case Case::timedOut:
        // Converted to seconds as a double, so a fraction survives: a time-out of one and a half
        // seconds is handed on as 1.5, not 1.
        return "timedOut(" + p.url.string() +
               ", after: " + KelvrinNumbers::shortest(std::chrono::duration<double>(p.after).count()) +
               " seconds)";
    case Case::failed:
        return "failed(exitCode: " + decimalText(p.exitCode) + ", message: " + inQuotes(p.text) + ")";
    case Case::noLabel:
        return "noLabel(output: " + inQuotes(p.text) + ")";
    }
    // Only a value outside the enumeration gets here and yields empty text; a new kind needs its
    // own case above.
    return {};
}

} // namespace

// The payload is needed twice, by the base and by describe, so it is passed on without a move.
KelvrinError::KelvrinError(Case kind, Payload payload) : CodedError(kind, payload, describe(kind, payload)) {}

} // namespace kadro
