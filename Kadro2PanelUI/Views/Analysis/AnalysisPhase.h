#pragma once
// Where an analysis run is: the step it is on (reading, extracting, classifying), how far classifying
// got, or how it ended.
#include "KadroShared/Models/Classification/ClassificationProgress.h"

#include <optional>
#include <string>

namespace kadro {

enum class AnalysisStep { reading = 1, extracting = 2, classifying = 3 };

struct AnalysisPhase {
    static constexpr AnalysisStep steps[] = {AnalysisStep::reading, AnalysisStep::extracting,
                                             AnalysisStep::classifying};

    enum class Kind { reading, extracting, classifying, failed, finished };
    Kind kind = Kind::reading;
    ClassificationProgress progress;                 // classifying
    AnalysisStep failedStep = AnalysisStep::reading; // failed
    std::string message;                             // failed: the text shown

    static AnalysisPhase reading() { return {}; }
    static AnalysisPhase extracting() { return {Kind::extracting, {}, AnalysisStep::reading, {}}; }
    static AnalysisPhase classifying(ClassificationProgress p) {
        return {Kind::classifying, p, AnalysisStep::reading, {}};
    }
    static AnalysisPhase failed(AnalysisStep step, std::string message) {
        return {Kind::failed, {}, step, std::move(message)};
    }
    static AnalysisPhase finished() { return {Kind::finished, {}, AnalysisStep::reading, {}}; }

    // The step the phase belongs to; none once finished.
    std::optional<AnalysisStep> step() const;
    bool operator==(const AnalysisPhase&) const = default;

    // "reading", "extracting", "classifying".
    static const char* caseName(AnalysisStep step);
};

} // namespace kadro
