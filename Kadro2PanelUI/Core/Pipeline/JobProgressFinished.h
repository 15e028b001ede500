#pragma once
// Whether a job's progress marks the end of its run: the panel reads this to leave the processing view.
#include "KadroShared/Models/Jobs/JobProgress.h"

namespace kadro {

// True exactly when the run has an end time, whatever its steps say.
inline bool isFinished(const JobProgress& progress) {
    return progress.endedAt.has_value();
}

} // namespace kadro
