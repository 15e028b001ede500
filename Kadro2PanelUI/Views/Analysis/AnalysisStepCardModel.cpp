/*
 * Works out what the step card shows from the phase of an analysis, keeping nothing between calls.
 * The overload for a session only gathers its phase, file progress, labels and file line; the
 * other builds the model from these plain values, so it can be called without a session.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisStepCardModel.h"

#include "KadroShared/Core/Utils/NumberText.h"

#include <cmath>

namespace kadro {
namespace {

using StepKind = AnalysisPhase::Kind;
using StepStage = ClassificationProgress::Stage;
using StepCase = AnalysisStep;
constexpr int stepCardStepCount = 3;

std::string stepCardDetail(const AnalysisPhase& phase, const AnalysisStepCardModel::Label& label) {
    switch (phase.kind) {
    case StepKind::reading: return "Reading\u2026";
    // Tells a session from an AAF by the wording of the label, so this text must stay equal to the
    // one SessionAnalysis::label() returns.
    case StepKind::extracting: return label(StepCase::extracting) == "Preparing audio" ? "Preparing\u2026" : "Extracting\u2026";
    case StepKind::failed: return "Failed";
    case StepKind::finished: return "Done";
    case StepKind::classifying: break;
    }
    const auto& p = phase.progress;
    switch (p.stage) {
    case StepStage::classifyingClips:
        if (p.total > 0) {
            const auto percent = std::llround(double(p.done) * 100 / double(p.total));
            return std::to_string(p.done) + " / " + std::to_string(p.total) + " \u00b7 " + std::to_string(percent) + "%";
        }
        return "Starting\u2026";
    case StepStage::finished:
        return countText(p.clipCount, "clip", "clips");
    case StepStage::weighingEvidence:
    case StepStage::reorganizing: return "Organizing\u2026";
    case StepStage::pairingTracks:
    case StepStage::recognizingNames: return "Starting\u2026";
    }
    return "Starting\u2026";
}

// Each step owns a third of the whole, and with several files each file owns an equal share of
// that third. Extracting with index 1 of 4 gives 1/3 + (1/4)/3, about 0.417.
double stepCardFraction(const AnalysisPhase& phase, const std::optional<SessionAnalysis::FileProgress>& fp) {
    const double done = fp ? double(fp->index) : 0;
    // At least 1, so a count of 0 cannot divide by zero.
    const double count = fp ? double(std::max<std::int64_t>(fp->count, 1)) : 1;
    switch (phase.kind) {
    case StepKind::reading: return 0;
    case StepKind::extracting: return fp ? 1.0 / 3 + (done / count) / 3 : 1.0 / 3;
    // Steps count from 1, so a failure falls back to the start of its step: 2/3 for the third.
    case StepKind::failed: return (int(phase.failedStep) - 1) / 3.0;
    case StepKind::finished: return 1;
    case StepKind::classifying: break;
    }
    const auto& p = phase.progress;
    if (p.stage == StepStage::classifyingClips && p.total > 0) {
        const double part = double(p.done) / double(p.total);
        // With index 1 of 4 and 30 of 120 clips done: 2/3 + ((0.25 + 1) / 4) / 3, about 0.771.
        return fp ? 2.0 / 3 + ((part + done) / count) / 3 : 2.0 / 3 + part / 3;
    }
    // The clips of this file are through, so the file counts as done: index 1 of 4 gives 2/3 +
    // (2/4)/3, about 0.833, and a single file fills the bar.
    if (p.stage == StepStage::finished || p.stage == StepStage::weighingEvidence || p.stage == StepStage::reorganizing)
        return fp ? 2.0 / 3 + ((done + 1) / count) / 3 : 1;
    return fp ? 2.0 / 3 + (done / count) / 3 : 2.0 / 3;
}

} // namespace

std::string AnalysisStepCardModel::counterText() const { return std::to_string(counter) + "/" + std::to_string(stepCardStepCount); }

AnalysisStepCardModel AnalysisStepCardModel::of(const SessionAnalysis& a) {
    return of(a.phase(), a.fileProgress(), [&a](StepCase step) { return a.label(step); }, a.fileLine());
}

AnalysisStepCardModel AnalysisStepCardModel::of(const AnalysisPhase& phase,
                                                const std::optional<SessionAnalysis::FileProgress>& fileProgress,
                                                const Label& label, std::string fileLine) {
    AnalysisStepCardModel m;
    const auto current = phase.step();
    const bool failed = phase.kind == StepKind::failed;
    m.isRunning = !failed && phase.kind != StepKind::finished;
    m.tint = failed ? Tint::failed : phase.kind == StepKind::finished ? Tint::finished : Tint::running;
    m.fraction = stepCardFraction(phase, fileProgress);
    m.counter = current ? int(*current) : stepCardStepCount;
    m.stepLabel = current ? label(*current) : "Analysis complete";
    m.fileLine = std::move(fileLine);
    m.detail = stepCardDetail(phase, label);
    for (auto step : AnalysisPhase::steps) {
        Tick tick{label(step), {}, Tick::Look::later};
        // Tested first, so the failed step gets its cross however it compares with the current
        // step. Without a current step the rest count as done.
        if (failed && phase.failedStep == step) {
            tick.look = Tick::Look::failed;
            tick.symbol = "xmark.circle.fill";
        } else if (!current || int(step) < int(*current)) {
            tick.look = Tick::Look::done;
            tick.symbol = "checkmark.circle.fill";
        } else if (step == *current) {
            tick.look = Tick::Look::current;
            tick.symbol = "circle.dotted";
        } else {
            tick.symbol = "circle";
        }
        m.ticks.push_back(std::move(tick));
    }
    return m;
}

} // namespace kadro
