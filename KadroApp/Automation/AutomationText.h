#pragma once
// The texts of automation log lines and errors.
#include "KadroShared/Core/Async/Clock.h"

#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class AutomationText {
public:
    // Without tabs and Unicode space separators at both ends (line breaks stay).
    static std::string_view trimmedSpaces(std::string_view text);
    // Seconds with at least one digit after the point, then " seconds": "0.7 seconds", "2.0 seconds".
    static std::string duration(Duration duration);
    // ["a", "b"]: each text in double quotation marks, separated by a comma and a space.
    static std::string list(const std::vector<std::string>& texts);
    // The texts joined by `separator`.
    static std::string joined(const std::vector<std::string>& texts, std::string_view separator);
};

} // namespace kadro
