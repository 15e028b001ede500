#pragma once
// What one import job returns: its final progress and the warnings its steps recorded.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Jobs/ImportWarning.h"
#include "KadroShared/Models/Jobs/JobProgress.h"

#include <string>
#include <vector>

namespace kadro {

struct ImportOutcome {
    JobProgress progress;
    std::vector<ImportWarning> warningDetails; // in the order recorded; step failures live in `progress`

    // The message of each warning, in order.
    std::vector<std::string> warnings() const;

    bool operator==(const ImportOutcome&) const = default;
};

// Both keys required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, ImportOutcome>& r);

} // namespace kadro
