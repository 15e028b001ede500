/*
 * Turns a reply value into JSON text as a host generation would print it. printed() walks the
 * schema's fields, decides which to leave out, and hands the rest to fieldPrinted() and
 * scalarPrinted(), which calls printed() again for sub-messages. A value whose JSON type does not
 * fit its field throws std::logic_error instead of being converted.
 */
#include "StandIns/ProTools/Wire/ProtoJsonWriter.h"

#include "StandIns/ProTools/Wire/ProtoJsonReader.h"

#include <stdexcept>

namespace standin::wire {

namespace {

using nlohmann::json;

std::logic_error fault(const std::string& what) {
    return std::logic_error("stand-in reply: " + what);
}

json enumPrinted(const json& v, const WireField& field, Generation g) {
    const auto& e = WireSchema::enumeration(field.typeName);
    if (v.is_number_integer()) {
        // A number prints as its value's name where the generation has one.
        const auto* value = e.byNumber(v.get<int>(), g);
        // An unknown number is printed as it is, matching the reader, which keeps such numbers.
        return value ? json(value->printed(g)) : v;
    }
    if (!v.is_string()) throw fault(std::string(field.key) + " is no enum value");
    const auto* value = e.byCanonical(v.get<std::string>());
    // byCanonical() searches across generations, so a known name can still lack a spelling in this
    // one.
    if (!value || !value->printed(g))
        throw fault(v.get<std::string>() + " is not a value of " + e.name + " in this generation");
    return value->printed(g);
}

// Whether a value is its field's default; a value of the wrong type is not (printing refuses it).
bool isDefault(const json& v, const WireField& field, Generation g) {
    if (field.repeated) return v.is_array() && v.empty();
    switch (field.type) {
    case FieldType::text:
        return v == json("");
    case FieldType::boolean:
        return v == json(false);
    case FieldType::int32:
    case FieldType::int64:
        return v.is_number_integer() && v.get<std::int64_t>() == 0;
    case FieldType::enumeration: {
        if (v.is_number_integer()) return v.get<int>() == 0;
        if (!v.is_string()) return false;
        const auto* value = WireSchema::enumeration(field.typeName).byCanonical(v.get<std::string>());
        // A value absent from the generation has the number INT_MIN, not 0, so it is not skipped
        // as a default and enumPrinted() gets to refuse it.
        return value && value->number(g) == 0;
    }
    case FieldType::message:
        return false; // a sub-message has presence
    }
    return false;
}

json scalarPrinted(const json& v, const WireField& field, const WireDialect& d) {
    switch (field.type) {
    case FieldType::text:
        if (!v.is_string()) throw fault(std::string(field.key) + " is not text");
        return v;
    case FieldType::boolean:
        if (!v.is_boolean()) throw fault(std::string(field.key) + " is not true or false");
        return v;
    case FieldType::int32:
        if (!v.is_number_integer()) throw fault(std::string(field.key) + " is not an integer");
        return v;
    case FieldType::int64:
        if (!v.is_number_integer()) throw fault(std::string(field.key) + " is not an integer");
        // 5000000000 becomes "5000000000"; the reader takes this text form back.
        return std::to_string(v.get<std::int64_t>());
    case FieldType::enumeration:
        return enumPrinted(v, field, d.generation);
    case FieldType::message:
        return ProtoJsonWriter::printed(v, WireSchema::message(field.typeName), d);
    }
    return nullptr;
}

json fieldPrinted(const json& v, const WireField& field, const WireDialect& d) {
    if (!field.repeated) return scalarPrinted(v, field, d);
    if (!v.is_array()) throw fault(std::string(field.key) + " is not a list");
    auto out = json::array();
    for (const auto& item : v)
        out.push_back(scalarPrinted(item, field, d));
    return out;
}

// Unlike the reader's look-up, this accepts the field name alone, not the JSON name, and ignores
// generations: a field of another generation passes here and is skipped when printing.
const WireField* fieldKeyed(const WireMessage& message, const std::string& key) {
    for (const auto& f : message.fields)
        if (key == f.key) return &f;
    return nullptr;
}

} // namespace

json ProtoJsonWriter::printed(const json& value, const WireMessage& message, const WireDialect& dialect) {
    if (!value.is_object()) throw fault(std::string(message.name) + " is not an object");
    // The loop below visits schema fields only, so a mistyped key would vanish silently without
    // this check.
    for (const auto& [key, v] : value.items())
        if (!fieldKeyed(message, key)) throw fault(key + " is not a field of " + message.name);
    const auto g = dialect.generation;
    const bool printer = dialect.printStyle == PrintStyle::printer;
    auto out = json::object();
    for (const auto& f : message.fields) {
        if (!holds(f.generations, g)) continue;
        const auto it = value.find(f.key);
        const bool given = it != value.end() && !it->is_null();
        // Null counts as not given. Printer style leaves out any missing field; the other style
        // leaves out only a missing single sub-message, while a missing list of messages prints as
        // [].
        if (!given && (printer || (f.type == FieldType::message && !f.repeated))) continue;
        // Wraps this one field as a nameless message to reuse the reader's defaults; the
        // generation test above ensures that the key is in the result. A named enum default is
        // canonical here, and fieldPrinted() turns it into the host's spelling.
        const json v = given ? *it : ProtoJsonReader::defaults({"", std::span(&f, 1)}, g)[f.key];
        if (printer && isDefault(v, f, g)) continue;
        out[printer ? f.jsonName : f.key] = fieldPrinted(v, f, dialect);
    }
    return out;
}

std::string ProtoJsonWriter::write(const json& value, const WireMessage& message, const WireDialect& dialect) {
    return printed(value, message, dialect).dump();
}

} // namespace standin::wire
