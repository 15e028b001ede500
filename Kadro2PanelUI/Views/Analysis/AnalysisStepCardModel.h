#pragma once
// What the analysis step card shows of one analysis, derived anew on every change: the overall
// fraction, the step counter, the step label, the detail line and one tick per step.
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct AnalysisStepCardModel {
    enum class Tint { running, finished, failed };

    struct Tick {
        std::string label;
        std::string symbol;
        enum class Look { failed, done, current, later } look = Look::later;
        bool operator==(const Tick&) const = default;
    };

    bool isRunning = false;
    Tint tint = Tint::running;
    double fraction = 0;
    int counter = 1;
    std::string stepLabel;
    std::string fileLine;
    std::string detail;
    std::vector<Tick> ticks;

    using Label = std::function<std::string(AnalysisStep)>;

    static AnalysisStepCardModel of(const SessionAnalysis& analysis);
    // From the analysis's phase, file progress, step labels and file line.
    static AnalysisStepCardModel of(const AnalysisPhase& phase,
                                    const std::optional<SessionAnalysis::FileProgress>& fileProgress,
                                    const Label& label, std::string fileLine);

    // The arc's trimmed end, never below 0.02 of the circle.
    double arcEnd() const { return fraction < 0.02 ? 0.02 : fraction; }
    // "2/3".
    std::string counterText() const;
};

} // namespace kadro
