#pragma once
// A gesture on Pro Tools' user interface failed. Each case has its user-facing message.
#include "KadroShared/Core/Utils/CodedError.h"

#include <exception>
#include <string>

namespace kadro {

enum class ProToolsUIAutomationFailure {
    proToolsNotInEnglish, // text: the language code Pro Tools runs in
    notFrontmost,         // text: bundle identifier of the application in front instead
    menuItemNotFound,     // text: the menu path
    elementNotFound,      // text: what was missing
    notVerified,          // text: the action whose effect did not show
    dialogInTheWay,       // text: the open dialog's title
    accessibilityPermissionMissing,
    proToolsNotRunning,
};

// The payload is the carried text; empty for the two cases without one.
class ProToolsUIAutomationError : public CodedError<ProToolsUIAutomationFailure, std::string> {
public:
    static ProToolsUIAutomationError proToolsNotInEnglish(std::string languageCode);
    static ProToolsUIAutomationError notFrontmost(std::string frontmost);
    static ProToolsUIAutomationError menuItemNotFound(std::string path);
    static ProToolsUIAutomationError elementNotFound(std::string description);
    static ProToolsUIAutomationError notVerified(std::string action);
    static ProToolsUIAutomationError dialogInTheWay(std::string title);
    static ProToolsUIAutomationError accessibilityPermissionMissing();
    static ProToolsUIAutomationError proToolsNotRunning();

    const std::string& text() const { return payload(); }
    std::string message() const { return what(); }
    // As log lines quote it: the case name, then (label: "text") when it carries one.
    std::string logText() const;
    // Any failure as log lines quote it: an automation error's logText, else its own text.
    static std::string logText(std::exception_ptr failure);

private:
    ProToolsUIAutomationError(Case c, std::string text);
};

} // namespace kadro
