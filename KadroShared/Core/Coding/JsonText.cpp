/*
 * Turns JSON values into text and back, with binaries, which JSON text cannot carry, replaced by
 * strings on the way out. Writing first looks for a binary and rebuilds the tree only if it finds
 * one. Parsing turns the library's parse error into a DecodingError and leaves strings as they
 * are.
 */
#include "KadroShared/Core/Coding/JsonText.h"

#include "KadroShared/Core/Coding/Base64.h"

namespace kadro {

namespace {
// The same value with every binary replaced by its text form.
Json textual(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object: {
        Json out = Json::object();
        for (const auto& [key, item] : value.items()) out[key] = textual(item);
        return out;
    }
    case Json::value_t::array: {
        Json out = Json::array();
        for (const auto& item : value) out.push_back(textual(item));
        return out;
    }
    case Json::value_t::binary:
        // Dates are binaries too, so this test must come first, or they would be written as
        // base64.
        if (isDateValue(value)) return dateFromValue(value, "").iso8601();
        return base64::encode(Data(value.get_binary().begin(), value.get_binary().end()));
    default: return value;
    }
}

bool holdsBinary(const Json& value) {
    if (value.is_binary()) return true;
    if (!value.is_structured()) return false;
    for (const auto& item : value)
        if (holdsBinary(item)) return true;
    return false;
}
} // namespace

std::string jsonText(const Json& value, int indent) {
    return holdsBinary(value) ? textual(value).dump(indent) : value.dump(indent);
}

Json parseJsonText(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw DecodingError("", std::string("malformed JSON: ") + e.what());
    }
}

} // namespace kadro
