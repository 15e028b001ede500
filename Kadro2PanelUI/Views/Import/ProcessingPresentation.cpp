/*
 * Maps a run's summary state to the words, marks and colour roles of the processing screen,
 * keeping no state of its own. isFinished() and failedOutright() hold the distinctions that the
 * title, badge and band share, so these agree on how a run ended. A run that completed with errors
 * splits three ways: stopped, failed before any step was done, or finished with some steps failed
 * or skipped.
 */
#include "Kadro2PanelUI/Views/Import/ProcessingPresentation.h"

#include <algorithm>
#include <cmath>

namespace kadro {

using PresentedPhase = ImportPanelState::Phase;
using PresentedStatus = ImportPanelState::RowStatus;

bool ProcessingPresentation::isFinished(const ImportPanelState& state) {
    return state.phase == PresentedPhase::completed || state.phase == PresentedPhase::completedWithErrors;
}

// A job that ended in an error before any step was done: nothing of it stays to be called completed.
bool ProcessingPresentation::failedOutright(const ImportPanelState& state) {
    // A stopped run is excluded even with no step done, so it reads as stopped and not as failed.
    // One completed step is enough to move a run from failed to completed with errors.
    return state.phase == PresentedPhase::completedWithErrors && !state.isStopped && state.completedCount == 0;
}

bool ProcessingPresentation::isCompact(std::optional<double> measuredWidth) {
    // The limit itself is wide: 599 gives compact, 600 does not. An unknown width counts as
    // narrow.
    return !measuredWidth || *measuredWidth < wideFrom;
}

double ProcessingPresentation::fraction(const ImportPanelState& state) {
    // Without rows the division would be 0 by 0, and percent() would then convert a NaN to int,
    // which is undefined.
    if (state.rows.empty()) return 0;
    return double(state.completedCount) / double(state.rows.size());
}

int ProcessingPresentation::percent(const ImportPanelState& state) {
    // 3 of 7 steps is 42.86 and gives 43.
    return int(std::round(fraction(state) * 100));
}

std::string ProcessingPresentation::kindLabel(const std::optional<ImportJob>& job) {
    if (!job) return "Import";
    switch (job->kind) {
    case ImportJob::Kind::singleAAF: return "Import";
    case ImportJob::Kind::multiAAF: return "Multi-AAF";
    case ImportJob::Kind::zedizove: return "Zedizove";
    }
    return "Import";
}

std::string ProcessingPresentation::screenTitle(const ImportPanelState& state) {
    switch (state.phase) {
    case PresentedPhase::waiting:
    case PresentedPhase::active: return "Processing";
    case PresentedPhase::completed: return "Complete";
    // The order of the two tests does not matter, since a stopped run never counts as failed
    // outright.
    case PresentedPhase::completedWithErrors:
        if (failedOutright(state)) return "Failed";
        return state.isStopped ? "Stopped" : "Completed with errors";
    }
    return "Processing";
}

ProcessingPresentation::Badge ProcessingPresentation::badge(const ImportPanelState& state) {
    switch (state.phase) {
    case PresentedPhase::waiting: return {"Preparing\u2026", Tone::secondary, Glyph::dashedCircle, Tone::tertiary};
    case PresentedPhase::active: return {"Processing\u2026", Tone::accent, Glyph::dot, Tone::accent};
    case PresentedPhase::completed: return {"Complete", Tone::green, Glyph::checkmark, Tone::green};
    case PresentedPhase::completedWithErrors:
        if (state.isStopped) return {"Stopped", Tone::secondary, Glyph::slash, Tone::secondary};
        if (failedOutright(state)) return {"Failed", Tone::red, Glyph::errorMark, Tone::red};
        return {"Completed with issues", Tone::orange, Glyph::warning, Tone::orange};
    }
    // Reached only with a value outside the enum; it gives a badge with empty text and the default
    // tones.
    return {};
}

std::optional<std::string> ProcessingPresentation::activity(const ImportPanelState& state) {
    if (isFinished(state)) return std::nullopt;
    return state.title;
}

ProcessingPresentation::StepLook ProcessingPresentation::step(PresentedStatus status) {
    switch (status) {
    case PresentedStatus::queued: return {"Queued", Glyph::circle, Tone::tertiary};
    case PresentedStatus::processing: return {"Processing\u2026", Glyph::spinner, Tone::secondary};
    case PresentedStatus::done: return {"Done", Glyph::checkmark, Tone::green};
    case PresentedStatus::error: return {"Error", Glyph::errorMark, Tone::red};
    case PresentedStatus::skipped: return {"Skipped", Glyph::minus, Tone::tertiary};
    }
    return {};
}

// The first match wins: a requested stop hides the running step, a running step hides the phase,
// and the phase speaks last. The spinner turns only for a stop or for a row that is processing.
std::optional<ProcessingPresentation::Band> ProcessingPresentation::statusBand(const ImportPanelState& state,
                                                                               bool isStopping) {
    if (isStopping) return Band{"Stopping\u2026", Tone::secondary, true};
    const auto running =
        std::find_if(state.rows.begin(), state.rows.end(), [](const auto& r) { return r.status == PresentedStatus::processing; });
    // Only the first processing row is named. A row titled "Tracks" with the text "3 of 9" gives
    // "Tracks · 3 of 9", and without text the title stands alone, with no dangling dot.
    if (running != state.rows.end())
        return Band{running->text.empty() ? running->title : running->title + " \u00B7 " + running->text,
                    Tone::secondary, true};
    // Covers a state that has the flag set but no row marked as processing, so there is no step to
    // name.
    if (state.isRunningStep) return Band{"Processing\u2026", Tone::secondary, false};
    switch (state.phase) {
    case PresentedPhase::waiting:
    case PresentedPhase::active: return std::nullopt;
    case PresentedPhase::completed: return Band{state.doneLabel, Tone::secondary, false};
    case PresentedPhase::completedWithErrors:
        // The failed and error labels come from the state, which worded them for the job's kind.
        // Failing outright is tested first because such a run is in the same phase as one that
        // finished with errors.
        if (failedOutright(state)) return Band{state.failedLabel, Tone::red, false};
        return Band{state.isStopped ? "Import stopped" : state.errorLabel, Tone::red, false};
    }
    return std::nullopt;
}

std::string ProcessingPresentation::stopDialogTitle(const ImportPanelState& state) {
    // Compares with the exact title that ImportPanelState::of() gives an import. If that wording
    // changes there, it must change here too, or imports would be asked about as organizing.
    return state.title == "Importing" ? "Stop importing?" : "Stop organizing?";
}

} // namespace kadro
