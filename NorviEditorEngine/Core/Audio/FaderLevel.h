#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace norvi::editor {

// The lane faders' vocabulary: dB range, taper, dB to gain, text and parsing, normalisation gain.
struct FaderLevel {
    static constexpr float minimumDB = -60; // the bottom: silence, shown as -∞
    static constexpr float maximumDB = 12;
    static constexpr float unity = 0;
    static constexpr float maximumNormalizeBoostDB = 24;

    static float clamped(float db);
    static float linearGain(float db);
    static float decibels(float amplitude);
    static float decibelsAtPosition(float position);
    static float position(float db);
    static std::string displayString(float db);
    static std::optional<float> parse(std::string_view text);
    static float normalizeGain(float peakAmplitude, float targetDBFS);
};

} // namespace norvi::editor
