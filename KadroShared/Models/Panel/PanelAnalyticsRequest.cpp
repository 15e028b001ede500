/*
 * Codes the report as an object whose single recognised key names the case.
 */
#include "KadroShared/Models/Panel/PanelAnalyticsRequest.h"

namespace kadro {

Json Coder<PanelAnalyticsRequest>::encode(PanelAnalyticsRequest request) {
    Json j = Json::object();
    j[std::string(enumText(request))] = Json::object();
    return j;
}

PanelAnalyticsRequest Coder<PanelAnalyticsRequest>::decode(const Json& j, const std::string& path) {
    if (!j.is_object()) typeMismatch(path, "a keyed container", j);
    std::optional<PanelAnalyticsRequest> found;
    int recognised = 0;
    for (const auto& [key, value] : j.items()) {
        if (auto request = enumFromText<PanelAnalyticsRequest>(key)) {
            ++recognised;
            // Reached for recognised keys alone, so an unknown key may hold a value of any type.
            if (!value.is_object()) typeMismatch(childPath(path, key), "a keyed container", value);
            found = request;
        }
    }
    // Also guards the dereference below: {} leaves the count at 0 and `found` empty.
    if (recognised != 1) throw DecodingError(path, std::string(keyCountProblem));
    return *found;
}

} // namespace kadro
