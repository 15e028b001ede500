#include "KadroApp/Classification/Kelvrin/KelvrinLightError.h"

#include "KadroApp/Classification/Kelvrin/KelvrinNumbers.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <chrono>

namespace kadro {

KelvrinLightError KelvrinLightError::notInstalled(std::filesystem::path executable) {
    KelvrinLightError e(Case::notInstalled);
    e.url_ = std::move(executable);
    e.describe();
    return e;
}

KelvrinLightError KelvrinLightError::timedOut(std::filesystem::path file, Duration after) {
    KelvrinLightError e(Case::timedOut);
    e.url_ = std::move(file);
    e.after_ = after;
    e.describe();
    return e;
}

KelvrinLightError KelvrinLightError::failed(std::int32_t exitCode, std::string message) {
    KelvrinLightError e(Case::failed);
    e.exitCode_ = exitCode;
    e.text_ = std::move(message);
    e.describe();
    return e;
}

KelvrinLightError KelvrinLightError::noLabel(std::string output) {
    KelvrinLightError e(Case::noLabel);
    e.text_ = std::move(output);
    e.describe();
    return e;
}

void KelvrinLightError::describe() {
    switch (case_) {
    case Case::notInstalled:
        description_ = "notInstalled(" + url_.string() + ")";
        break;
    case Case::timedOut:
        description_ = "timedOut(" + url_.string() +
                       ", after: " + KelvrinNumbers::shortest(std::chrono::duration<double>(after_).count()) +
                       " seconds)";
        break;
    case Case::failed:
        description_ = "failed(exitCode: " + decimalText(exitCode_) + ", message: \"" + text_ + "\")";
        break;
    case Case::noLabel:
        description_ = "noLabel(output: \"" + text_ + "\")";
        break;
    }
}

} // namespace kadro
