#pragma once
// The values of one parameter of an AAF operation, as control points with an interpolation.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Automation/AAFAutomationParameter.h"
#include "Morvane/Automation/AAFAutomationPoint.h"
#include "Morvane/Automation/AAFInterpolation.h"
#include "Morvane/Automation/AutomationCoding.h"

#include <optional>
#include <string>
#include <vector>

namespace morvane {

struct AAFAutomationLane {
    AAFAutomationParameter parameter;
    std::optional<std::string> operationName; // the operation that carries the parameter
    AAFInterpolation interpolation;
    std::vector<AAFAutomationPoint> points;

    bool operator==(const AAFAutomationLane&) const = default;
};

inline void encodeFields(kadro::KeyedEncoder& e, const AAFAutomationLane& l) {
    e("parameter", l.parameter);
    e("operation_name", automationCoding::orNull(l.operationName));
    e("interpolation", l.interpolation);
    e("points", l.points);
}

inline void decodeFields(const kadro::KeyedDecoder& d, AAFAutomationLane& l) {
    l.parameter = d.required<AAFAutomationParameter>("parameter");
    l.operationName = d.optional<std::string>("operation_name");
    l.interpolation = d.required<AAFInterpolation>("interpolation");
    l.points = d.required<std::vector<AAFAutomationPoint>>("points");
}

} // namespace morvane
