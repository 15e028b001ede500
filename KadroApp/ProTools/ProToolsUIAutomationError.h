#pragma once
// A gesture on Pro Tools' user interface failed. Each case has its user-facing message.
#include <exception>
#include <string>

namespace kadro {

class ProToolsUIAutomationError : public std::exception {
public:
    enum class Case {
        proToolsNotInEnglish, // text: the language code Pro Tools runs in
        notFrontmost,         // text: bundle identifier of the application in front instead
        menuItemNotFound,     // text: the menu path
        elementNotFound,      // text: what was missing
        notVerified,          // text: the action whose effect did not show
        dialogInTheWay,       // text: the open dialog's title
        accessibilityPermissionMissing,
        proToolsNotRunning,
    };

    static ProToolsUIAutomationError proToolsNotInEnglish(std::string languageCode);
    static ProToolsUIAutomationError notFrontmost(std::string frontmost);
    static ProToolsUIAutomationError menuItemNotFound(std::string path);
    static ProToolsUIAutomationError elementNotFound(std::string description);
    static ProToolsUIAutomationError notVerified(std::string action);
    static ProToolsUIAutomationError dialogInTheWay(std::string title);
    static ProToolsUIAutomationError accessibilityPermissionMissing();
    static ProToolsUIAutomationError proToolsNotRunning();

    Case kind() const { return case_; }
    // The carried text; empty for the two cases without one.
    const std::string& text() const { return text_; }
    const std::string& message() const { return message_; }
    // As log lines quote it: the case name, then (label: "text") when it carries one.
    std::string logText() const;
    // Any failure as log lines quote it: an automation error's logText, else its own text.
    static std::string logText(std::exception_ptr failure);
    const char* what() const noexcept override { return message_.c_str(); }

    bool operator==(const ProToolsUIAutomationError& other) const {
        return case_ == other.case_ && text_ == other.text_;
    }

private:
    ProToolsUIAutomationError(Case c, std::string text);

    Case case_;
    std::string text_;
    std::string message_;
};

} // namespace kadro
