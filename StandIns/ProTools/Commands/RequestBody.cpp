#include "StandIns/ProTools/Commands/RequestBody.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

namespace standin {

namespace {

StandInRefusal badKey(const char* key, const char* wanted) {
    return StandInRefusal::invalid(std::string("\"") + key + "\" must be " + wanted);
}

} // namespace

RequestBody::RequestBody(const ptsl::Request& request) {
    const auto& text = request.request_body_json();
    json_ = text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text, nullptr, false);
    if (!json_.is_object()) throw StandInRefusal::invalid("The request body is not a JSON object");
}

const nlohmann::json& RequestBody::member(const char* key) const {
    const auto it = json_.find(key);
    if (it == json_.end()) throw StandInRefusal::invalid(std::string("\"") + key + "\" is missing");
    return *it;
}

std::string RequestBody::text(const char* key) const {
    const auto& v = member(key);
    if (!v.is_string()) throw badKey(key, "text");
    return v.get<std::string>();
}

std::optional<std::string> RequestBody::optionalText(const char* key) const {
    if (!has(key)) return std::nullopt;
    return text(key);
}

bool RequestBody::flag(const char* key) const {
    const auto& v = member(key);
    if (!v.is_boolean()) throw badKey(key, "true or false");
    return v.get<bool>();
}

std::int64_t RequestBody::integer(const char* key) const {
    const auto& v = member(key);
    if (!v.is_number_integer()) throw badKey(key, "an integer");
    return v.get<std::int64_t>();
}

std::vector<std::string> RequestBody::texts(const char* key) const {
    const auto& v = member(key);
    if (!v.is_array()) throw badKey(key, "a list of texts");
    std::vector<std::string> out;
    for (const auto& item : v) {
        if (!item.is_string()) throw badKey(key, "a list of texts");
        out.push_back(item.get<std::string>());
    }
    return out;
}

const nlohmann::json& RequestBody::object(const char* key) const {
    const auto& v = member(key);
    if (!v.is_object()) throw badKey(key, "an object");
    return v;
}

std::pair<std::int64_t, std::int64_t> RequestBody::page() const {
    if (!has("pagination_request")) return {0, 0};
    const auto& p = object("pagination_request");
    const auto number = [&](const char* key) -> std::int64_t {
        if (!p.contains(key)) return 0;
        if (!p[key].is_number_integer() || p[key].get<std::int64_t>() < 0)
            throw badKey(key, "a whole number");
        return p[key].get<std::int64_t>();
    };
    return {number("limit"), number("offset")};
}

} // namespace standin
