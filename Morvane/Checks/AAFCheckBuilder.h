#pragma once
#include "Morvane/Domain/AAFSnapshot.h"
#include "Morvane/Models/CheckEntry.h"
#include "Morvane/Models/OverallResult.h"

#include <string>
#include <vector>

namespace morvane {

// Turns a file snapshot into the check's entry lists and derives the overall verdict.
struct AAFCheckBuilder {
    static std::vector<morvane::CheckEntry> buildSummary(const AAFSnapshot& s);
    static std::vector<morvane::CheckEntry> buildFileInfo(const AAFSnapshot& s);
    static std::vector<morvane::CheckEntry> buildAdvisory(const AAFSnapshot& s);
    // Counts only the critical entries.
    static morvane::OverallResult buildOverall(const std::vector<morvane::CheckEntry>& summary,
                                               double analysedSeconds);

    // A frame rate with three decimals, trailing zeros dropped, at least one decimal: "23.976", "25.0".
    static std::string rateLabel(double rate);
};

} // namespace morvane
