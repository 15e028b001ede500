#include "NorviProToolsKit/Models/PTSLReplyValues.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace norvi::protools::PTSLReplyValues {

const kadro::Json* member(const kadro::Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const kadro::Json* objectList(const kadro::Json& object, std::string_view key) {
    static const kadro::Json empty = kadro::Json::array();
    if (!object.is_object()) return nullptr;
    const auto* list = member(object, key);
    if (!list || list->is_null() || (list->is_object() && list->empty())) return &empty;
    if (!list->is_array()) return nullptr;
    for (const auto& entry : *list)
        if (!entry.is_object()) return nullptr;
    return list;
}

std::optional<std::string> text(const kadro::Json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<bool> boolean(const kadro::Json* value) {
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return std::nullopt;
    std::int64_t out = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

std::optional<std::int64_t> integer(const kadro::Json* value) {
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        const double v = std::trunc(value->get<double>());
        // 2^63 is the first double past the range; NaN fails both tests.
        if (!(v >= -0x1p63 && v < 0x1p63)) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value->is_string()) return parseInteger(value->get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<std::string> textOrNumber(const kadro::Json* value) {
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number()) return value->dump();
    return std::nullopt;
}

} // namespace norvi::protools::PTSLReplyValues
