#include "KadroApp/Classification/Kelvrin/KelvrinLightError.h"

#include "KadroApp/Classification/Kelvrin/KelvrinNumbers.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <chrono>

namespace kadro {

namespace {

std::string describe(KelvrinLightFailure kind, const KelvrinLightFailureValues& p) {
    using Case = KelvrinLightFailure;
    switch (kind) {
    case Case::notInstalled:
        return "notInstalled(" + p.url.string() + ")";
    case Case::timedOut:
        return "timedOut(" + p.url.string() +
               ", after: " + KelvrinNumbers::shortest(std::chrono::duration<double>(p.after).count()) +
               " seconds)";
    case Case::failed:
        return "failed(exitCode: " + decimalText(p.exitCode) + ", message: \"" + p.text + "\")";
    case Case::noLabel:
        return "noLabel(output: \"" + p.text + "\")";
    }
    return {};
}

} // namespace

KelvrinLightError::KelvrinLightError(Case kind, Payload payload)
    : CodedError(kind, payload, describe(kind, payload)) {}

} // namespace kadro
