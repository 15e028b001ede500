#pragma once
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <string_view>

namespace norvi::editor {

// A detected tempo in quarter notes per minute, with a confidence of 0 ... 1 and the number of lanes
// that went into it.
struct TempoEstimate {
    enum class Confidence { low, medium, high };

    static constexpr double mediumConfidenceThreshold = 0.35;
    static constexpr double highConfidenceThreshold = 0.6;

    double bpm = 0;
    double confidence = 0;
    int analysedLanes = 0;

    TempoEstimate() = default;
    // Confidence clamped to 0 ... 1 (anything not above 0, NaN included, is 0); lanes to at least 0.
    TempoEstimate(double bpm, double confidence, int analysedLanes);

    Confidence confidenceLevel() const noexcept;
    TempoEstimate withAnalysedLanes(int lanes) const { return {bpm, confidence, lanes}; }

    bool operator==(const TempoEstimate&) const = default;
};

// "low", "medium" or "high".
std::string_view label(TempoEstimate::Confidence confidence);

} // namespace norvi::editor

template <> struct kadro::EnumTexts<norvi::editor::TempoEstimate::Confidence> {
    using C = norvi::editor::TempoEstimate::Confidence;
    static constexpr auto table = kadro::textTable<C>({{C::low, "low"}, {C::medium, "medium"}, {C::high, "high"}});
};
