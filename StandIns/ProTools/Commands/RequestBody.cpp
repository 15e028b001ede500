/*
 * Turns a request's body text into JSON once, at construction, and hands its fields out by type.
 * The accessors share one lookup that yields null for a missing key, and each decides what that
 * means: empty text, false, zero or an empty list. A value of the wrong type is refused by the
 * text readers but reads as the default in the flag, integer and object readers.
 */
#include "StandIns/ProTools/Commands/RequestBody.h"

#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Wire/ProtoJsonReader.h"

namespace standin {

namespace {

StandInRefusal badKey(const char* key, const char* wanted) {
    return StandInRefusal::invalid(std::string("\"") + key + "\" must be " + wanted);
}

nlohmann::json bodyOf(const StandInHost& host, const ptsl::Request& request) {
    const auto* command = wire::WireSchema::command(request.header().command());
    // A command the schema does not know, or one without a request message, gets an empty object
    // and its body text is not parsed.
    if (!command || !command->request) return nlohmann::json::object();
    return wire::ProtoJsonReader::read(request.request_body_json(), wire::WireSchema::message(command->request),
                                       host.profileUnderLock().dialect());
}

} // namespace

RequestBody::RequestBody(const StandInHost& host, const ptsl::Request& request) : json_(bodyOf(host, request)) {}

const nlohmann::json& RequestBody::member(const char* key) const {
    // A static null outlives the call, so a reference can be returned for a missing key too.
    static const nlohmann::json absent;
    const auto it = json_.find(key);
    return it == json_.end() ? absent : *it;
}

bool RequestBody::has(const char* key) const {
    const auto& v = member(key);
    if (v.is_object()) return true;
    if (v.is_string()) return !v.get<std::string>().empty();
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<std::int64_t>() != 0;
    // What is left is null or a list: null counts as empty, so a missing key is not set, and a
    // list is set once it has an entry.
    return !v.empty();
}

std::string RequestBody::text(const char* key) const {
    const auto& v = member(key);
    if (v.is_null()) return {};
    // An enum number the schema has no value for reads as no text the host takes.
    if (!v.is_string()) throw badKey(key, "a value the host takes");
    return v.get<std::string>();
}

std::optional<std::string> RequestBody::optionalText(const char* key) const {
    auto t = text(key);
    if (t.empty()) return std::nullopt;
    return t;
}

bool RequestBody::flag(const char* key) const {
    const auto& v = member(key);
    return v.is_boolean() && v.get<bool>();
}

std::int64_t RequestBody::integer(const char* key) const {
    const auto& v = member(key);
    return v.is_number_integer() ? v.get<std::int64_t>() : 0;
}

std::vector<std::string> RequestBody::texts(const char* key) const {
    std::vector<std::string> out;
    // Iterating over null yields nothing, so a missing key gives an empty list and no refusal.
    for (const auto& item : member(key)) {
        if (!item.is_string()) throw badKey(key, "a list of values the host takes");
        out.push_back(item.get<std::string>());
    }
    return out;
}

const nlohmann::json& RequestBody::object(const char* key) const {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto& v = member(key);
    return v.is_object() ? v : empty;
}

std::pair<std::int64_t, std::int64_t> RequestBody::page() const {
    // Without the sub-message this wraps an empty object and both numbers read 0, which writePage
    // takes as no limit from the first entry on.
    const RequestBody paging(object("pagination_request"));
    const auto limit = paging.integer("limit"), offset = paging.integer("offset");
    if (limit < 0) throw badKey("limit", "a whole number");
    if (offset < 0) throw badKey("offset", "a whole number");
    return {limit, offset};
}

} // namespace standin
