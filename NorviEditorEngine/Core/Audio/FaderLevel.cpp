/*
 * Converts between fader travel, decibels, linear gain and text, without state. The fader scale
 * runs from -60 to +12 dB, and its bottom stands for silence: it maps to gain 0, position 0 and
 * the text "-∞", and parsing that text leads back to it. Taper and inverse taper share one
 * exponent, so a position survives the round trip to dB and back, apart from rounding.
 */
#include "NorviEditorEngine/Core/Audio/FaderLevel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace norvi::editor {
namespace {

// Above 1, this gives the loud end more travel: 0 dB sits at (60/72)^1.8, about 0.72, and
// mid-travel is about -11 dB.
constexpr float taperExponent = 1.8f;

std::string_view trimmed(std::string_view text) {
    // The cast is needed because isspace is undefined for negative values, which the bytes of "∞"
    // can be.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

} // namespace

float FaderLevel::clamped(float db) { return std::clamp(db, minimumDB, maximumDB); }

float FaderLevel::linearGain(float db) {
    // The formula would still give 0.001 at -60 dB; the bottom has to be true silence.
    if (std::isnan(db) || db <= minimumDB) return 0;
    if (db > maximumDB) return std::pow(10.0f, maximumDB / 20);
    if (db == 0) return 1;
    return std::pow(10.0f, db / 20);
}

float FaderLevel::decibels(float amplitude) {
    if (amplitude == 0) return -std::numeric_limits<float>::infinity();
    if (std::fabs(amplitude) == 1) return 0;
    return 20 * std::log10(std::fabs(amplitude));
}

float FaderLevel::decibelsAtPosition(float position) {
    const float p = std::clamp(std::isnan(position) ? 0.0f : position, 0.0f, 1.0f);
    return std::pow(p, 1 / taperExponent) * (maximumDB - minimumDB) + minimumDB;
}

float FaderLevel::position(float db) {
    if (std::isnan(db) || db <= minimumDB) return 0;
    return std::pow((std::min(db, maximumDB) - minimumDB) / (maximumDB - minimumDB), taperExponent);
}

std::string FaderLevel::displayString(float db) {
    const float level = clamped(std::isnan(db) ? minimumDB : db);
    if (level <= minimumDB) return "-∞";
    char text[32];
    std::snprintf(text, sizeof text, level > 0 ? "+%.1f" : "%.1f", double(level));
    return text;
}

// "-3,5 dB" is lowercased, loses its unit and the space before it, becomes "-3.5" and parses to
// -3.5; "20" is clamped to 12.
std::optional<float> FaderLevel::parse(std::string_view input) {
    std::string text(trimmed(input));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (text.ends_with("db")) text = std::string(trimmed(std::string_view(text).substr(0, text.size() - 2)));
    if (text == "-∞" || text == "∞" || text == "-inf" || text == "inf") return minimumDB;
    std::replace(text.begin(), text.end(), ',', '.');
    std::string_view number = text;
    // from_chars accepts a minus sign but no leading plus.
    if (number.starts_with('+')) number.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Only plain numbers: "nan" and "infinity" spelled out are no levels.
    if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
    return clamped(value);
}

float FaderLevel::normalizeGain(float peakAmplitude, float targetDBFS) {
    const float peakDB = decibels(peakAmplitude);
    // Silence has a peak of -∞ dB and would otherwise get the full 24 dB boost. A peak of 0.5 with
    // target -1 gives a boost of about 5.02 dB, gain 1.78.
    if (!std::isfinite(peakDB)) return 1;
    const float boost = std::min(targetDBFS - peakDB, maximumNormalizeBoostDB);
    return std::pow(10.0f, boost / 20);
}

} // namespace norvi::editor
