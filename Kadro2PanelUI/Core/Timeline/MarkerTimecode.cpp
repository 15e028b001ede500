#include "Kadro2PanelUI/Core/Timeline/MarkerTimecode.h"

#include "Kadro2PanelUI/Core/Timeline/TimecodeFields.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"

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
    const TimecodeLabel label{fields[0].value_or(0), fields[1].value_or(0), fields[2].value_or(0),
                              frameRate > 0 ? fields[3].value_or(0) : 0, false};
    if (!TimecodeFields::wholeSeconds(label.hours, label.minutes, label.seconds)) return 0;
    const auto value = TimecodeClock::realTimeSamples(label, sampleRate, frameRate > 0 ? frameRate : 1);
    return value < INT64_MIN || value > INT64_MAX ? 0 : static_cast<std::int64_t>(value);
}

std::string MarkerTimecode::string(std::int64_t samples, const std::string& startTimecode, std::int64_t sampleRate,
                                   double frameRate) {
    if (sampleRate < 1) return TimecodeFields::zero;
    const auto total = checkedAdd(samples, startOffsetSamples(startTimecode, sampleRate, frameRate));
    if (!total) return TimecodeFields::zero;
    const bool counted = frameRate > 0 && std::isfinite(frameRate);
    if (*total >= 0)
        return (counted ? TimecodeLabel::of(*total, sampleRate, frameRate)
                        : TimecodeFields::split(*total / sampleRate))
            .formatted();
    const double secs = double(*total) / double(sampleRate);
    const double frames = std::floor((secs - std::floor(secs)) * (counted ? frameRate : 0));
    auto label = beforeZero(secs);
    if (!label || !TimecodeFields::fitsInteger(frames)) return TimecodeFields::zero;
    label->frames = std::int64_t(frames);
    return label->formatted();
}

} // namespace kadro
