#pragma once
// The display summary of one run that the processing screen draws: title, session, a row per step,
// counts, the overall phase and the end labels. Computed from the run's job, progress and outcome.
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Jobs/IssueItem.h"
#include "KadroShared/Models/Jobs/JobProgress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct ImportPanelState {
    enum class RowStatus { queued, processing, done, error, skipped };
    enum class Phase { waiting, active, completed, completedWithErrors };

    struct Row {
        std::string id;
        std::string title;
        std::string text;
        RowStatus status = RowStatus::queued;
        std::vector<IssueItem> items; // a failed step's items only
        bool operator==(const Row&) const = default;
    };

    std::string title;
    std::string sessionTitle;
    std::vector<Row> rows;
    std::int64_t completedCount = 0;
    Phase phase = Phase::waiting;
    bool isRunningStep = false;
    std::string doneLabel;
    std::vector<ImportWarning> warnings; // only once the run has returned
    std::string errorLabel;
    std::string failedLabel; // when no step was done
    bool isStopped = false;

    // "3/7 steps completed".
    std::string countText() const;

    static ImportPanelState of(const ImportJob& job, const JobProgress& progress,
                               const std::optional<ImportOutcome>& outcome, bool wasStopped);

    bool operator==(const ImportPanelState&) const = default;
};

} // namespace kadro
