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

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFAutomationPoint>& r) {
    f.required("time_samples", r.timeSamples);
    f.required("normalized_time", r.normalizedTime);
    f.required("value", r.value);
}

} // namespace morvane
