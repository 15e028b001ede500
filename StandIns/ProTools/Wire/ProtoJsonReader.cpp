/*
 * Turns request text into a complete message for one host generation. parsedObject() gets a JSON
 * object from the text, readObject() starts from the message's defaults and overwrites the fields
 * that are given, and fieldValue() and valueOf() check each value and recurse into sub-messages.
 * The dotted path passed down grows with each level, so a refusal can name the nested field, as in
 * "a.b".
 */
#include "StandIns/ProTools/Wire/ProtoJsonReader.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace standin::wire {

namespace {

using nlohmann::json;

StandInRefusal wrong(const std::string& path, const char* wanted) {
    return StandInRefusal::invalid("\"" + path + "\" must be " + wanted);
}

const WireField* fieldNamed(const WireMessage& message, const std::string& key) {
    for (const auto& f : message.fields)
        if (key == f.key || key == f.jsonName) return &f;
    return nullptr;
}

json defaultOf(const WireField& field, Generation g);

// Looks for the generation's value numbered 0; where the table has none, the plain number 0 is the
// default.
json enumDefault(const char* enumName, Generation g) {
    const auto* zero = WireSchema::enumeration(enumName).byNumber(0, g);
    return zero ? json(zero->canonical()) : json(0);
}

// A message field recurses through defaults(), so a message must not contain itself through single
// fields or this would not end; a repeated field stops at an empty list.
json scalarDefault(const WireField& field, Generation g) {
    switch (field.type) {
    case FieldType::text:
        return "";
    case FieldType::boolean:
        return false;
    case FieldType::int32:
    case FieldType::int64:
        return 0;
    case FieldType::enumeration:
        return enumDefault(field.typeName, g);
    case FieldType::message:
        return ProtoJsonReader::defaults(WireSchema::message(field.typeName), g);
    }
    return nullptr;
}

json defaultOf(const WireField& field, Generation g) {
    return field.repeated ? json::array() : scalarDefault(field, g);
}

// Accepts 3, 3.0 and "3"; refuses 3.5. `wide` lifts the 32-bit range check, so 2147483648 passes
// for int64 and is refused for int32.
std::int64_t integerOf(const json& v, const std::string& path, bool wide) {
    std::int64_t n = 0;
    if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else if (v.is_number_float() && v.get<double>() == static_cast<double>(static_cast<std::int64_t>(v.get<double>()))) {
        n = static_cast<std::int64_t>(v.get<double>());
    } else if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
        // from_chars stops at the first character it cannot use, so the end is compared too: "42x"
        // and " 42" are refused, as is decimal text beyond 64 bits.
        if (s.empty() || error != std::errc() || end != s.data() + s.size()) throw wrong(path, "an integer");
    } else {
        throw wrong(path, "an integer");
    }
    if (!wide && (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()))
        throw wrong(path, "a 32-bit integer");
    return n;
}

// A spelling the generation declares comes out as the canonical name, so later code compares one
// name whatever the generation. Text is looked up as a spelling, so "1" is not taken as the number
// 1.
json enumOf(const json& v, const WireField& field, Generation g, const std::string& path) {
    const auto& e = WireSchema::enumeration(field.typeName);
    if (v.is_string()) {
        const auto& name = v.get_ref<const std::string&>();
        if (const auto* value = e.bySpelling(name, g)) return value->canonical();
        throw StandInRefusal::invalid("\"" + name + "\" is not a value of \"" + path + "\" for this version");
    }
    if (!v.is_number_integer()) throw wrong(path, "an enum value's name or number");
    // The 32-bit check runs before the cast, so the cast cannot change the number.
    const auto number = static_cast<int>(integerOf(v, path, false));
    if (const auto* value = e.byNumber(number, g)) return value->canonical();
    return number; // proto3 enums are open: an unknown number is kept
}

json readObject(const json& object, const WireMessage& message, const WireDialect& d, const std::string& path);

json valueOf(const json& v, const WireField& field, const WireDialect& d, const std::string& path) {
    switch (field.type) {
    case FieldType::text:
        if (!v.is_string()) throw wrong(path, "text");
        return v;
    case FieldType::boolean:
        if (!v.is_boolean()) throw wrong(path, "true or false");
        return v;
    case FieldType::int32:
    case FieldType::int64:
        return integerOf(v, path, field.type == FieldType::int64);
    case FieldType::enumeration:
        return enumOf(v, field, d.generation, path);
    case FieldType::message:
        if (!v.is_object()) throw wrong(path, "an object");
        return readObject(v, WireSchema::message(field.typeName), d, path);
    }
    return nullptr;
}

json fieldValue(const json& v, const WireField& field, const WireDialect& d, const std::string& path) {
    // Tested before the list check, so null for a repeated field gives []; null inside a list is
    // refused below.
    if (v.is_null()) return defaultOf(field, d.generation);
    if (!field.repeated) return valueOf(v, field, d, path);
    if (!v.is_array()) throw wrong(path, "a list");
    auto out = json::array();
    for (const auto& item : v) {
        if (item.is_null()) throw wrong(path, "a list without nulls");
        out.push_back(valueOf(item, field, d, path));
    }
    return out;
}

json readObject(const json& object, const WireMessage& message, const WireDialect& d, const std::string& path) {
    auto out = ProtoJsonReader::defaults(message, d.generation);
    for (const auto& [key, value] : object.items()) {
        const auto* field = fieldNamed(message, key);
        const auto at = path.empty() ? key : path + "." + key;
        // A field that exists only in another generation is treated just like an unknown key.
        if (!field || !holds(field->generations, d.generation)) {
            if (d.unknownKeys == UnknownKeys::ignore) continue;
            throw StandInRefusal::invalid("\"" + at + "\" is not a field of " + message.name + " for this version");
        }
        // Stored under the field name whichever spelling came in. If both spellings are present,
        // the one later in the parsed object's key order wins.
        out[field->key] = fieldValue(value, *field, d, at);
    }
    return out;
}

json parsedObject(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return json::object();
    auto parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw StandInRefusal::invalid("The request body is not a JSON object");
    return parsed;
}

} // namespace

json ProtoJsonReader::defaults(const WireMessage& message, Generation generation) {
    auto out = json::object();
    for (const auto& f : message.fields)
        if (holds(f.generations, generation)) out[f.key] = defaultOf(f, generation);
    return out;
}

json ProtoJsonReader::read(const std::string& text, const WireMessage& message, const WireDialect& dialect) {
    return readObject(parsedObject(text), message, dialect, "");
}

void ProtoJsonReader::readNone(const std::string& text, const WireDialect& dialect) {
    // With no fields, every key counts as unknown, so the dialect decides between refusing and
    // ignoring it. The result is dropped: only a refusal matters.
    const WireMessage none{"a command without a body", {}};
    readObject(parsedObject(text), none, dialect, "");
}

} // namespace standin::wire
