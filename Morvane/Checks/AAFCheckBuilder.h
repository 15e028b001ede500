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
    // Clips as the session shows them (cross-faded and stitched pieces joined) and the AAF's own
    // clips they hold, which Pro Tools places one by one: "" unless the pieces are more, else
    // "joined from <pieces> AAF clips".
    static std::string joinedFrom(std::int64_t clips, std::int64_t pieces);
    // "<clips> clips", followed by ", " and joinedFrom when that says something.
    static std::string clipsText(std::int64_t clips, std::int64_t pieces);
};

} // namespace morvane
