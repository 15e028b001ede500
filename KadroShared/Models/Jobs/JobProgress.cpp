/*
 * Derives a run's tally and failure flag from its steps and maps runs and steps to their coded
 * keys. Both queries scan `steps` on each call, so nothing has to be updated when a step changes
 * state.
 */
#include "KadroShared/Models/Jobs/JobProgress.h"

#include <algorithm>

namespace kadro {

// Skipped and failed steps are left out: completed, skipped, completed gives 2, not 3.
std::int64_t JobProgress::completedCount() const {
    return std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.state == StepState::completed; });
}

bool JobProgress::hasErrors() const {
    return std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.state == StepState::failed; });
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobProgress::Step>& r) {
    f.required("id", r.id);
    f.required("title", r.title);
    f.required("detail", r.detail);
    f.required("state", r.state);
    f.optional("message", r.message);
    f.required("items", r.items);
    f.optional("startedAt", r.startedAt);
    f.optional("endedAt", r.endedAt);
}
KADRO_RECORD_FIELDS(JobProgress::Step);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobProgress>& r) {
    f.required("steps", r.steps);
    f.optional("startedAt", r.startedAt);
    f.optional("endedAt", r.endedAt);
}
KADRO_RECORD_FIELDS(JobProgress);

} // namespace kadro
