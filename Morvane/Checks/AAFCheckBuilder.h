#pragma once
#include "Morvane/Checks/CheckEntry.h"
#include "Morvane/Checks/OverallResult.h"
#include "Morvane/Domain/AAFSnapshot.h"

#include <string>
#include <vector>

namespace morvane {

// Turns a file snapshot into the check's entry lists and derives the overall verdict.
struct AAFCheckBuilder {
    static std::vector<CheckEntry> buildSummary(const AAFSnapshot& s);
    static std::vector<CheckEntry> buildFileInfo(const AAFSnapshot& s);
    static std::vector<CheckEntry> buildAdvisory(const AAFSnapshot& s);
    // Counts only the critical entries.
    static OverallResult buildOverall(const std::vector<CheckEntry>& summary, double analysedSeconds);

    // A frame rate with three decimals, trailing zeros dropped, at least one decimal: "23.976", "25.0".
    static std::string rateLabel(double rate);
};

} // namespace morvane
