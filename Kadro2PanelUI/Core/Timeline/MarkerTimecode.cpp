/*
 * Adds a marker's samples to the offset of the project's start, then labels the sum in one of
 * three ways: whole seconds when there is no usable frame rate, counted frames when there is one,
 * and a signed form below zero. The start text is read leniently throughout, and a step that
 * yields no value ends in the zero timecode.
 */
#include "Kadro2PanelUI/Core/Timeline/MarkerTimecode.h"

#include "Kadro2PanelUI/Core/Timeline/TimecodeFields.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeText.h"

#include <cmath>

namespace kadro {

namespace {

// The start's fields, an unread one 0 (the frames too without a frame rate).
std::optional<TimecodeLabel> markerStart(const std::string& startTimecode, double frameRate) {
    auto label = TimecodeFields::start(startTimecode, frameRate, true);
    // The negated test also catches NaN. startOffsetSamples then counts at one frame a second,
    // where a leftover frame field would weigh as much as seconds.
    if (label && !(frameRate > 0)) label->frames = 0;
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
    // Integer division drops the part second: 72000 samples at 48000 read 00:00:01:00.
    if (*total >= 0 && !counted) return TimecodeFields::split(*total / sampleRate).formatted();
    if (*total >= 0) {
        const auto start = markerStart(startTimecode, frameRate).value_or(TimecodeLabel{});
        // The start goes in as a label of its own, so this takes samples and not the total, which
        // would count the start twice.
        const auto label = TimecodeClock::countedLabel(samples, sampleRate, frameRate, start);
        return label ? label->formatted() : TimecodeFields::zero;
    }
    const auto label = TimecodeText::beforeZero(double(*total) / double(sampleRate), counted ? frameRate : 0,
                                                TimecodeText::BeforeZero::floorPerField);
    return label ? label->formatted() : TimecodeFields::zero;
}

} // namespace kadro
