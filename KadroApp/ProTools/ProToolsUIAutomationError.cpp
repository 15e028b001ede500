/*
 * Turns a failed user interface gesture into two texts: a sentence for the user, fixed when the
 * error is built, and a compact form for log lines, composed on demand. The named factories are
 * the way in; each hands its case and carried text to the private constructor, which derives the
 * user's sentence through a switch. A second switch over the same cases writes the log form, so a
 * new case needs an entry in both.
 */
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"

namespace kadro {
namespace {

// Some cases leave `text` out of the sentence: for notFrontmost the identifier of the application
// in front shows up only in logText.
std::string messageOf(ProToolsUIAutomationFailure c, const std::string& text) {
    using C = ProToolsUIAutomationFailure;
    switch (c) {
    case C::proToolsNotInEnglish:
        return "Pro Tools is not in English (" + text + "). Set its language to English and try again";
    case C::notFrontmost:
        return "Pro Tools could not be brought to the front";
    case C::menuItemNotFound:
        return "Pro Tools menu item not found: " + text;
    case C::elementNotFound:
        return "Not found in Pro Tools: " + text;
    case C::notVerified:
        return "Pro Tools did not confirm it could " + text;
    case C::dialogInTheWay:
        return "A Pro Tools window is in the way (\u201C" + text + "\u201D). Close it and try again";
    case C::accessibilityPermissionMissing:
        return "Kadro has no Accessibility permission (System Settings \u203A Privacy & Security \u203A "
               "Accessibility)";
    case C::proToolsNotRunning:
        return "Pro Tools is not running";
    }
    // Reached only for a value outside the listed cases. With no default label in the switch, a
    // compiler can warn when a new case is left out.
    return "Pro Tools automation failed";
}

} // namespace

// For menuItemNotFound carrying "Track" this gives menuItemNotFound(path: "Track"), while the user
// reads "Pro Tools menu item not found: Track". Quotes inside the text are not escaped.
std::string ProToolsUIAutomationError::logText() const {
    const auto quoted = [this](const char* name, const char* label) {
        return std::string(name) + "(" + label + ": \"" + text() + "\")";
    };
    switch (kind()) {
    case Case::proToolsNotInEnglish:
        return quoted("proToolsNotInEnglish", "languageCode");
    case Case::notFrontmost:
        return quoted("notFrontmost", "frontmost");
    case Case::menuItemNotFound:
        return quoted("menuItemNotFound", "path");
    case Case::elementNotFound:
        return quoted("elementNotFound", "description");
    case Case::notVerified:
        return quoted("notVerified", "action");
    case Case::dialogInTheWay:
        return quoted("dialogInTheWay", "title");
    case Case::accessibilityPermissionMissing:
        return "accessibilityPermissionMissing";
    case Case::proToolsNotRunning:
        return "proToolsNotRunning";
    }
    return "unknown";
}

// `text` is passed on without a move because messageOf reads it in the same argument list, where
// the order of evaluation is not fixed. The factories' braced returns need this constructor to
// stay non-explicit.
ProToolsUIAutomationError::ProToolsUIAutomationError(Case c, std::string text)
    : CodedError(c, text, messageOf(c, text)) {}

ProToolsUIAutomationError ProToolsUIAutomationError::proToolsNotInEnglish(std::string languageCode) {
    return {Case::proToolsNotInEnglish, std::move(languageCode)};
}
ProToolsUIAutomationError ProToolsUIAutomationError::notFrontmost(std::string frontmost) {
    return {Case::notFrontmost, std::move(frontmost)};
}
ProToolsUIAutomationError ProToolsUIAutomationError::menuItemNotFound(std::string path) {
    return {Case::menuItemNotFound, std::move(path)};
}
ProToolsUIAutomationError ProToolsUIAutomationError::elementNotFound(std::string description) {
    return {Case::elementNotFound, std::move(description)};
}
ProToolsUIAutomationError ProToolsUIAutomationError::notVerified(std::string action) {
    return {Case::notVerified, std::move(action)};
}
ProToolsUIAutomationError ProToolsUIAutomationError::dialogInTheWay(std::string title) {
    return {Case::dialogInTheWay, std::move(title)};
}
ProToolsUIAutomationError ProToolsUIAutomationError::accessibilityPermissionMissing() {
    return {Case::accessibilityPermissionMissing, {}};
}
ProToolsUIAutomationError ProToolsUIAutomationError::proToolsNotRunning() {
    return {Case::proToolsNotRunning, {}};
}

// Rethrows to recover the type. The automation error is caught first, as the general handler would
// log the user's sentence instead of the case name. `failure` must not be null.
std::string ProToolsUIAutomationError::logText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ProToolsUIAutomationError& e) {
        return e.logText();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace kadro
