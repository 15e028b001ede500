#pragma once
// The product's own version, the operating system, the processor architecture and the Pro Tools
// version; its two lines open every run of the log file.
#include "KadroShared/Models/Diagnostics/ProToolsVersion.h"

#include <array>
#include <optional>
#include <string>

namespace kadro {

struct RuntimeEnvironment {
    std::string appVersion;
    std::string appBuild;
    std::string macOSVersion; // the operating system's line as the machine names it
    std::string architecture;
    std::optional<ProToolsVersion> proTools;

    // Texts compare as Unicode texts: canonically equivalent texts are equal.
    bool operator==(const RuntimeEnvironment& other) const;

    // The product line with the system line as it is, then the Pro Tools line (saying none was found
    // without one).
    std::array<std::string, 2> logLines() const;
};

// Keys as the fields; all required but "proTools", which is left out when absent.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, RuntimeEnvironment>& r);

} // namespace kadro
