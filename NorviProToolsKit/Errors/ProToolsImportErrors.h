#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace norvi::protools {

// Turns the raw error text of a failed command into one plain sentence for the user.
class ProToolsImportErrors {
public:
    static constexpr std::string_view noOpenSessionType = "PT_NoOpenedSession";
    static constexpr std::string_view noOpenSessionMessage =
        "No Pro Tools session is open. Open or create a session, then try again.";
    static constexpr std::string_view duplicateUniqueIdentifierSentence = "has the same unique identifier";

    // One sentence chosen from the first error type and message in the text; never fails, never empty.
    static std::string humanize(std::string_view errorText);
    // Exactly the no-open-session sentence.
    static bool isNoOpenSession(std::string_view text) { return text == noOpenSessionMessage; }
    // The file named before the duplicate-identifier sentence; none when the sentence is absent.
    static std::optional<std::string> duplicateUniqueIdentifierFile(std::string_view message);

    // The first string value of `key` in the raw text, with \" and \n undone and blanks trimmed.
    static std::string field(std::string_view errorText, std::string_view key);
};

} // namespace norvi::protools
