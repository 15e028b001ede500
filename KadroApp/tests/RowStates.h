#pragma once
// The states of a job's rows, in order, for a test to compare at once.
#include "KadroShared/Models/Jobs/ImportOutcome.h"

#include <vector>

namespace kadro::testing {

inline std::vector<JobProgress::StepState> rowStates(const ImportOutcome& outcome) {
    std::vector<JobProgress::StepState> out;
    for (const auto& s : outcome.progress.steps)
        out.push_back(s.state);
    return out;
}

} // namespace kadro::testing
