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

// The start's fields, a missing one 0 (the frames too without a frame rate); drop-frame when it says so
// at a rate that drops frames. None unless four fields whose seconds fit 64 bits.
std::optional<TimecodeLabel> markerStart(const std::string& startTimecode, double frameRate) {
    const bool dropFrame = TimecodeFields::dropsFrames(startTimecode, frameRate);
    const auto fields = TimecodeFields::parse(startTimecode, dropFrame);
    if (fields.size() != 4) return std::nullopt;
    const TimecodeLabel label{fields[0].value_or(0), fields[1].value_or(0), fields[2].value_or(0),
                              frameRate > 0 ? fields[3].value_or(0) : 0, dropFrame};
    if (!TimecodeFields::wholeSeconds(label.hours, label.minutes, label.seconds)) return std::nullopt;
    return label;
}

} // namespace

std::int64_t MarkerTimecode::startOffsetSamples(const std::string& startTimecode, std::int64_t sampleRate,
                                                double frameRate) {
    const auto label = markerStart(startTimecode, frameRate);
    if (!label) return 0;
    return TimecodeClock::countedSamples(*label, sampleRate, frameRate > 0 ? frameRate : 1).value_or(0);
}

std::string MarkerTimecode::string(std::int64_t samples, const std::string& startTimecode, std::int64_t sampleRate,
                                   double frameRate) {
    if (sampleRate < 1) return TimecodeFields::zero;
    const auto total = checkedAdd(samples, startOffsetSamples(startTimecode, sampleRate, frameRate));
    if (!total) return TimecodeFields::zero;
    const bool counted = frameRate > 0 && std::isfinite(frameRate);
    if (*total >= 0 && !counted) return TimecodeFields::split(*total / sampleRate).formatted();
    if (*total >= 0) {
        const auto start = markerStart(startTimecode, frameRate).value_or(TimecodeLabel{});
        const auto label = TimecodeClock::countedLabel(samples, sampleRate, frameRate, start);
        return label ? label->formatted() : TimecodeFields::zero;
    }
    const double secs = double(*total) / double(sampleRate);
    const double frames = std::floor((secs - std::floor(secs)) * (counted ? frameRate : 0));
    auto label = beforeZero(secs);
    if (!label || !TimecodeFields::fitsInteger(frames)) return TimecodeFields::zero;
    label->frames = std::int64_t(frames);
    return label->formatted();
}

} // namespace kadro
