/*
 * Normalises the values of a detected tempo on construction and sorts its confidence into three
 * named levels.
 */
#include "NorviEditorEngine/Core/Analysis/TempoEstimate.h"

#include <algorithm>

namespace norvi::editor {

TempoEstimate::TempoEstimate(double bpm, double confidence, int analysedLanes)
    : bpm(bpm), confidence(confidence > 0 ? std::min(confidence, 1.0) : 0), analysedLanes(std::max(0, analysedLanes)) {}

TempoEstimate::Confidence TempoEstimate::confidenceLevel() const noexcept {
    // Tested from the top down with inclusive limits: 0.6 is high, 0.35 medium, and 0.34 low.
    if (confidence >= highConfidenceThreshold) return Confidence::high;
    if (confidence >= mediumConfidenceThreshold) return Confidence::medium;
    return Confidence::low;
}

std::string_view label(TempoEstimate::Confidence confidence) { return kadro::enumText(confidence); }

} // namespace norvi::editor
