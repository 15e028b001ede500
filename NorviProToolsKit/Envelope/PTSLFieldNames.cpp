/*
 * Rewrites object keys from lowerCamelCase to field names by walking the value recursively; texts
 * and numbers pass through unchanged.
 */
#include "NorviProToolsKit/Envelope/PTSLFieldNames.h"

namespace norvi::protools::PTSLFieldNames {

std::string fieldName(std::string_view key) {
    std::string out;
    out.reserve(key.size() + 4);
    for (char c : key) {
        if (c >= 'A' && c <= 'Z') {
            // Each capital gets its own underscore, except at the start: "sessionID" becomes
            // "session_i_d".
            if (!out.empty()) out += '_';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

kadro::Json normalized(kadro::Json value) {
    if (value.is_array()) {
        for (auto& element : value)
            element = normalized(std::move(element));
        return value;
    }
    if (!value.is_object()) return value;
    auto out = kadro::Json::object();
    for (auto& [key, member] : value.items()) {
        // With "trackList" and "track_list" both present, the first is skipped, whatever their
        // order.
        auto name = fieldName(key);
        // A key written as the field name beats the same field's JSON name.
        if (name != key && value.contains(name)) continue;
        out[std::move(name)] = normalized(std::move(member));
    }
    return out;
}

} // namespace norvi::protools::PTSLFieldNames
