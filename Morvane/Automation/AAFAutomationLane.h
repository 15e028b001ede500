#pragma once
// The values of one parameter of an AAF operation, as control points with an interpolation.
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Automation/AAFAutomationParameter.h"
#include "Morvane/Automation/AAFAutomationPoint.h"
#include "Morvane/Automation/AAFInterpolation.h"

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

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFAutomationLane>& l) {
    f.required("parameter", l.parameter);
    f.nullable("operation_name", l.operationName);
    f.required("interpolation", l.interpolation);
    f.required("points", l.points);
}

} // namespace morvane
