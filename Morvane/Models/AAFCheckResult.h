#pragma once
// The outcome of one AAF file check: an overall verdict and three lists of entries.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Models/CheckEntry.h"
#include "Morvane/Models/OverallResult.h"

#include <string_view>
#include <vector>

namespace morvane {

struct AAFCheckResult {
    OverallResult overall;
    std::vector<CheckEntry> summary;
    std::vector<CheckEntry> fileInfo;
    std::vector<CheckEntry> advisory;

    // Decodes a result from JSON text; throws kadro::DecodingError.
    static AAFCheckResult decode(std::string_view jsonText);

    bool operator==(const AAFCheckResult&) const = default;
};

// Lenient: every key may be missing or null; a value of the wrong kind fails.
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFCheckResult>& r);

} // namespace morvane
