/*
 * Maps a run's phase to the step it belongs to, and a step to its name.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisPhase.h"

namespace kadro {

std::optional<AnalysisStep> AnalysisPhase::step() const {
    switch (kind) {
    case Kind::reading: return AnalysisStep::reading;
    case Kind::extracting: return AnalysisStep::extracting;
    case Kind::classifying: return AnalysisStep::classifying;
    // A failure belongs to the step it happened on, so `failedStep` means something only for this
    // kind.
    case Kind::failed: return failedStep;
    case Kind::finished: return std::nullopt;
    }
    // Reached only by a value outside the enumerators.
    return std::nullopt;
}

const char* AnalysisPhase::caseName(AnalysisStep step) {
    switch (step) {
    case AnalysisStep::reading: return "reading";
    case AnalysisStep::extracting: return "extracting";
    case AnalysisStep::classifying: return "classifying";
    }
    return "reading";
}

} // namespace kadro
