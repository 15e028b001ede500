/*
 * Reduces a job, its step progress and its outcome to one plain value that can be drawn and
 * compared. of() takes the wording from the job's kind, makes one row per step in the order of the
 * progress, and derives the phase from the step states together with isFinished. Nothing is kept
 * between calls, so a newer picture comes from calling of() again with newer progress.
 */
#include "Kadro2PanelUI/Views/Import/ImportPanelState.h"

#include "Kadro2PanelUI/Core/Pipeline/JobProgressFinished.h"

#include <algorithm>

namespace kadro {
namespace {

using PanelStepState = JobProgress::StepState;

ImportPanelState::RowStatus panelStatusOf(PanelStepState state) {
    // There is no default case, so a compiler that checks switches can point out a state added
    // later. The return below covers a value outside the enum.
    switch (state) {
    case PanelStepState::pending: return ImportPanelState::RowStatus::queued;
    case PanelStepState::running: return ImportPanelState::RowStatus::processing;
    case PanelStepState::completed: return ImportPanelState::RowStatus::done;
    case PanelStepState::failed: return ImportPanelState::RowStatus::error;
    case PanelStepState::skipped: return ImportPanelState::RowStatus::skipped;
    }
    return ImportPanelState::RowStatus::queued;
}

ImportPanelState::Row panelRowOf(const JobProgress::Step& step) {
    // A failed or skipped step shows its message in place of its detail. In other states a message
    // is ignored, and without a message the detail stays.
    const bool ended = step.state == PanelStepState::failed || step.state == PanelStepState::skipped;
    ImportPanelState::Row row{step.id, step.title, ended && step.message ? *step.message : step.detail,
                              panelStatusOf(step.state), {}};
    if (step.state == PanelStepState::failed) row.items = step.items;
    return row;
}

// Adds the extension only where it is absent: both "Mix" and "Mix.ptx" give "Mix.ptx".
std::string panelSessionTitleOf(const ImportJob& job) {
    if (!job.targetSession) return "Session";
    const auto& name = job.targetSession->name;
    return name.ends_with(".ptx") ? name : name + ".ptx";
}

bool anyStepIn(const JobProgress& progress, std::initializer_list<PanelStepState> states) {
    return std::any_of(progress.steps.begin(), progress.steps.end(), [&](const auto& s) {
        return std::find(states.begin(), states.end(), s.state) != states.end();
    });
}

ImportPanelState::Phase panelPhaseOf(const JobProgress& progress) {
    using Phase = ImportPanelState::Phase;
    // Being finished is tested first, and a skipped step then counts as an error just as a failed
    // one does. An unfinished run with no step running is waiting, even between steps: one
    // completed and one pending step give waiting, not active.
    if (isFinished(progress))
        return anyStepIn(progress, {PanelStepState::failed, PanelStepState::skipped}) ? Phase::completedWithErrors : Phase::completed;
    return anyStepIn(progress, {PanelStepState::running}) ? Phase::active : Phase::waiting;
}

} // namespace

std::string ImportPanelState::countText() const {
    return std::to_string(completedCount) + "/" + std::to_string(rows.size()) + " steps completed";
}

ImportPanelState ImportPanelState::of(const ImportJob& job, const JobProgress& progress,
                                      const std::optional<ImportOutcome>& outcome, bool wasStopped) {
    const bool organises = job.kind == ImportJob::Kind::zedizove;
    ImportPanelState s;
    s.title = organises ? "Organizing Pro Tools session" : "Importing";
    s.sessionTitle = panelSessionTitleOf(job);
    s.doneLabel = organises ? "Completed" : "Import completed";
    s.errorLabel = organises ? "Finished with errors" : "Import finished with errors";
    s.failedLabel = organises ? "Organizing failed" : "Import failed";
    std::transform(progress.steps.begin(), progress.steps.end(), std::back_inserter(s.rows), panelRowOf);
    s.completedCount = progress.completedCount();
    s.isRunningStep = anyStepIn(progress, {PanelStepState::running});
    s.phase = panelPhaseOf(progress);
    if (outcome) s.warnings = outcome->warningDetails;
    s.isStopped = wasStopped;
    return s;
}

} // namespace kadro
