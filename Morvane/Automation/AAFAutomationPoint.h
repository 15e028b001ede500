#pragma once
// One control point of an automation lane.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Automation/AAFParameterValue.h"

#include <cstdint>

namespace morvane {

struct AAFAutomationPoint {
    std::int64_t timeSamples = 0; // position on the timeline at the report's sample rate
    double normalizedTime = 0;    // the control point's time within the operation's span, 0 to 1
    AAFParameterValue value;

    bool operator==(const AAFAutomationPoint&) const = default;
};

inline void encodeFields(kadro::KeyedEncoder& e, const AAFAutomationPoint& p) {
    e("time_samples", p.timeSamples);
    e("normalized_time", p.normalizedTime);
    e("value", p.value);
}

inline void decodeFields(const kadro::KeyedDecoder& d, AAFAutomationPoint& p) {
    p.timeSamples = d.required<std::int64_t>("time_samples");
    p.normalizedTime = d.required<double>("normalized_time");
    p.value = d.required<AAFParameterValue>("value");
}

} // namespace morvane
