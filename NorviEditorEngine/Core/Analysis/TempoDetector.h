#pragma once
#include "NorviEditorEngine/Core/Analysis/TempoEstimate.h"
#include "NorviEditorEngine/Models/Tempo/TimeSignature.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace norvi::editor {

// Closed range of tempi in quarter notes per minute.
struct TempoRange {
    double lower = 60;
    double upper = 200;
};

// The most likely tempo of an onset envelope: autocorrelation, a comb over the beats of one bar, a
// bell-shaped preference around 120 BPM, a weighting by subdivision and a step towards faster
// relatives; the confidence says how far the winner stands out.
class TempoDetector {
public:
    static constexpr TempoRange defaultRange{60, 200};
    static constexpr std::array<double, 7> relativeRatios{1.0 / 3, 1.0 / 2, 2.0 / 3, 1, 3.0 / 2, 2, 3};
    static constexpr std::array<double, 3> fasterRelatives{1.5, 2, 3};

    // Nothing for an unusable rate or range, an envelope of fewer than 9 values or without variation,
    // one shorter than a beat at the fastest tempo, or no scoring candidate. The lane count is 0.
    static std::optional<TempoEstimate> estimate(const std::vector<float>& onsetEnvelope, double frameRate,
                                                 TempoRange range, TimeSignature signature);

private:
    static std::vector<double> autocorrelation(const std::vector<double>& x, std::int64_t maxLag, double energy);
    static double correlationAt(const std::vector<double>& correlation, double lag);
    static double combScore(double quarterBPM, const std::vector<double>& correlation, double frameRate,
                            TimeSignature signature);
    static double median(std::vector<double> values);
    struct Lobe {
        std::size_t first = 0;
        std::size_t last = 0;
    };
    static Lobe lobe(std::size_t around, const std::vector<double>& scores);
};

} // namespace norvi::editor
