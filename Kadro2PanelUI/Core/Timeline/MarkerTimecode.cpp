#include "Kadro2PanelUI/Core/Timeline/MarkerTimecode.h"

#include "Kadro2PanelUI/Core/Timeline/TimecodeFields.h"
#include "KadroShared/Core/Utils/CheckedMath.h"

#include <cmath>

namespace kadro {

namespace {

// Before zero each field is the floor of its signed remainder: -0.5 s reads -1, -1, -1.
std::optional<TimecodeLabel> beforeZero(double secs) {
    const double hours = std::floor(secs / 3600);
    if (!TimecodeFields::fitsInteger(hours)) return std::nullopt;
    return TimecodeLabel{std::int64_t(hours), std::int64_t(std::floor(std::fmod(secs, 3600) / 60)),
                         std::int64_t(std::floor(std::fmod(secs, 60))), 0, false};
}

} // namespace

std::int64_t MarkerTimecode::startOffsetSamples(const std::string& startTimecode, std::int64_t sampleRate,
                                                double frameRate) {
    const auto fields = TimecodeFields::parse(startTimecode);
    if (fields.size() != 4) return 0;
    const auto whole = TimecodeFields::wholeSeconds(fields[0].value_or(0), fields[1].value_or(0), fields[2].value_or(0));
    const double frameSamples = frameRate > 0 ? std::round(double(sampleRate) * (double(fields[3].value_or(0)) / frameRate)) : 0;
    if (!whole || !TimecodeFields::fitsInteger(frameSamples)) return 0;
    return checkedAdd(checkedMul(sampleRate, *whole), std::int64_t(frameSamples)).value_or(0);
}

std::string MarkerTimecode::string(std::int64_t samples, const std::string& startTimecode, std::int64_t sampleRate,
                                   double frameRate) {
    if (sampleRate < 1) return TimecodeFields::zero;
    const auto total = checkedAdd(samples, startOffsetSamples(startTimecode, sampleRate, frameRate));
    if (!total) return TimecodeFields::zero;
    const double secs = double(*total) / double(sampleRate);
    const double frames = std::floor((secs - std::floor(secs)) * (frameRate > 0 ? frameRate : 0));
    auto label = *total >= 0 ? std::optional(TimecodeFields::split(*total / sampleRate)) : beforeZero(secs);
    if (!label || !TimecodeFields::fitsInteger(frames)) return TimecodeFields::zero;
    label->frames = std::int64_t(frames);
    return label->formatted();
}

} // namespace kadro
