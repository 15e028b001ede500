#pragma once
#include "Morvane/Automation/AAFAutomationReport.h"

#include <string>

namespace morvane {

// The automation report's JSON text: indented over several lines, keys sorted at every level,
// "/" unescaped. A number that is not finite fails with AAFAutomationEncodingError instead of
// being written as something it is not.
struct AAFAutomationJSON {
    static std::string serialise(const AAFAutomationReport& report);
};

} // namespace morvane
