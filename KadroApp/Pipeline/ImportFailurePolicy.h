#pragma once

namespace kadro {

// What a failing step does to its job.
enum class ImportFailurePolicy {
    stopsImport, // the row fails, every later row is skipped, the job ends
    continues,   // the row fails, the job goes on with the next step
    logsOnly,    // only logged; the row goes on as if the step had succeeded
};

} // namespace kadro
