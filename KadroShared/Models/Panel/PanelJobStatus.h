#pragma once
// Whether the daemon is running a job (any panel's) or a session change at the moment of the reply,
// and on which session; and the jobs that were cut off.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Jobs/JobJournal.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct PanelJobStatus {
    bool isRunning = false;
    std::optional<std::string> sessionName; // the running job's target session; none for a session change
    bool isOrganising = false;              // the running job organises its session
    // Jobs cut off when an earlier helper stopped, whose leftovers nobody has removed or kept yet.
    std::vector<JobJournal> cutJobs;

    bool operator==(const PanelJobStatus&) const = default;
};

// "isRunning" and "isOrganising" required, "sessionName" optional, "cutJobs" defaulted.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelJobStatus>& s);

} // namespace kadro
