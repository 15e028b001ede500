#pragma once
// One AAF of a multi-AAF analysis, one page per arrangement entry.
#include "Morvane/Models/AAFCheckResult.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <optional>
#include <string>

namespace kadro {

struct SessionAnalysisPage {
    std::string name;
    std::optional<morvane::AAFSessionPayload> info;
    std::optional<morvane::AAFCheckResult> check;
    bool isCheckDone = false; // the check delivered, or the file could not be read

    bool operator==(const SessionAnalysisPage&) const = default;
};

} // namespace kadro
