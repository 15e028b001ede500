#pragma once
// Opens a link of the settings window outside the panel: a web address in the browser, a "mailto:"
// address in the mail program (through the desktop's hand-off, which takes only those two).
#include <string>

namespace kadro {

class SettingsLinks {
public:
    SettingsLinks() = delete;

    // The product's own addresses.
    static constexpr const char* manualAddress = "https://kadro.app/manual";
    static constexpr const char* bugReportFormAddress = "https://forms.kadro.app/report-a-bug";
    static constexpr const char* featureRequestFormAddress = "https://forms.kadro.app/request-a-feature";
    static constexpr const char* supportEmail = "support@kadro.app";

    // A text that does not parse as an address is logged and opens nothing.
    static void open(const std::string& link);
};

} // namespace kadro
