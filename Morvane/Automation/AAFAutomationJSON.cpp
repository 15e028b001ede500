/*
 * Encodes a report to a JSON tree, checks the tree's numbers and then prints it, so a bad number
 * throws before there is any text.
 */
#include "Morvane/Automation/AAFAutomationJSON.h"

#include "Morvane/Automation/AAFAutomationEncodingError.h"

#include <cmath>

namespace morvane {

namespace {

void requireFinite(const kadro::Json& value, const std::string& path) {
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        throw AAFAutomationEncodingError::invalidValue(path);
    if (value.is_object())
        for (const auto& [key, child] : value.items())
            requireFinite(child, kadro::childPath(path, key));
    else if (value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i)
            requireFinite(value[i], kadro::indexPath(path, i));
}

} // namespace

std::string AAFAutomationJSON::serialise(const AAFAutomationReport& report) {
    const auto document = kadro::encode(report); // objects keep their keys sorted
    // Has to come before dump, which would write NaN or an infinity as null.
    requireFinite(document, {});
    // Text that is not valid UTF-8 gets replacement characters here instead of making dump throw.
    return document.dump(2, ' ', false, kadro::Json::error_handler_t::replace);
}

} // namespace morvane
