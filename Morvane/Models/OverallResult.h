#pragma once
// The verdict of a whole check with its counts of critical entries.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Models/CheckStatus.h"

#include <cstdint>
#include <string>

namespace morvane {

struct OverallResult {
    OverallStatus status = OverallStatus::warning;
    std::string label; // headline, such as "Ready to import"
    std::string summaryText;
    double analysedSeconds = 0;
    std::int64_t criticalTotal = 0;
    std::int64_t criticalPassed = 0;
    std::int64_t criticalWarned = 0;
    std::int64_t criticalFailed = 0;

    bool operator==(const OverallResult&) const = default;
};

// Lenient: a missing or null key keeps its default; a value of the wrong kind fails.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, OverallResult>& r);

} // namespace morvane
