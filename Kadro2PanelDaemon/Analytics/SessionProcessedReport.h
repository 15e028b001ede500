#pragma once
// The properties of the "session_processed" event of a finished import or organise job.
#include "KadroShared/Models/Analytics/SessionProcessedProperties.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"

#include <string>
#include <string_view>

namespace kadro {

struct SessionProcessedReport {
    SessionProcessedReport() = delete;

    // The messages of steps that a stop or a cancellation ended.
    static constexpr std::string_view stoppedByUserMessage = "Stopped by the user";
    static constexpr std::string_view cancelledMessage = "Cancelled";

    // `duration` in seconds; a negative one counts as 0.
    static SessionProcessedProperties make(const ImportJob& job, const ImportOutcome& outcome,
                                           double duration);
    // Completed without failed or skipped steps; cancelled when a step carries a stop or cancellation
    // message; failed otherwise.
    static SessionProcessedProperties::Outcome runOutcome(const JobProgress& progress);
    // "applyingMovements" to "applying_movements"; runs of capitals stay together ("importingAAFs" to
    // "importing_aafs").
    static std::string snakeCase(std::string_view text);
};

} // namespace kadro
