/*
 * Converts dates, data and key paths between their C++ and JSON forms, and gives KeyedDecoder its
 * lookups. A date travels as eight big-endian bytes tagged with kDateSubtype, which is what tells
 * it from plain data. Decoding tries the tagged or binary form first and then the text forms;
 * whatever fits none of them ends in a DecodingError carrying the path built by childPath and
 * indexPath.
 */
#include "KadroShared/Core/Coding/Coding.h"

#include "KadroShared/Core/Coding/Base64.h"
#include "KadroShared/Core/Utils/ByteOrder.h"

#include <cstdio>

namespace kadro {

Json dateValue(Date d) {
    Bytes bytes(8);
    storeBE(bytes.data(), static_cast<std::uint64_t>(d.microsSinceReference));
    return Json::binary(std::move(bytes), kDateSubtype);
}

// The size check lets dateFromValue load eight bytes without a check of its own.
bool isDateValue(const Json& j) {
    return j.is_binary() && j.get_binary().has_subtype() && j.get_binary().subtype() == kDateSubtype &&
           j.get_binary().size() == 8;
}

Date dateFromValue(const Json& j, const std::string& path) {
    if (isDateValue(j)) {
        return Date{static_cast<std::int64_t>(loadU64BE(j.get_binary().data()))};
    }
    if (j.is_string()) {
        if (auto d = Date::fromIso8601(j.get_ref<const std::string&>())) return *d;
        throw DecodingError(path, "not an ISO 8601 date: \"" + j.get<std::string>() + "\"");
    }
    // A bare number counts seconds from the reference date, not from 1970: 1.5 becomes 1,500,000
    // microseconds after it.
    if (j.is_number()) return Date::fromReferenceSeconds(j.get<double>());
    typeMismatch(path, "a date", j);
}

Data dataFromValue(const Json& j, const std::string& path) {
    // Dates are binary too, so they are excluded here and end as a type mismatch.
    if (j.is_binary() && !isDateValue(j)) return Data(j.get_binary().begin(), j.get_binary().end());
    if (j.is_string()) {
        if (auto d = base64::decode(j.get_ref<const std::string&>())) return *d;
        throw DecodingError(path, "not base64 data");
    }
    typeMismatch(path, "data", j);
}

// Paths are made for every value decoded: one allocation each.
std::string childPath(const std::string& path, std::string_view key) {
    // The root path is empty and takes no dot: "name" stays "name", while under "mobs[2]" it
    // becomes "mobs[2].name".
    if (path.empty()) return std::string(key);
    std::string out;
    out.reserve(path.size() + 1 + key.size());
    out += path;
    out += '.';
    out += key;
    return out;
}

std::string indexPath(const std::string& path, std::size_t index) {
    char digits[24];
    const auto length = static_cast<std::size_t>(std::snprintf(digits, sizeof digits, "%zu", index));
    std::string out;
    out.reserve(path.size() + length + 2);
    out += path;
    out += '[';
    out.append(digits, length);
    out += ']';
    return out;
}

void typeMismatch(const std::string& path, const char* expected, const Json& found) {
    // type_name() would call a date "binary".
    std::string kind = isDateValue(found) ? "date" : found.type_name();
    throw DecodingError(path, std::string("expected ") + expected + ", found " + kind);
}

// Only a reference to the object is kept, so the JSON value must outlive the decoder.
KeyedDecoder::KeyedDecoder(const Json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) typeMismatch(path_, "a keyed container", object_);
}

// Null counts as absent here; `required` searches the object itself to report the two differently.
const Json* KeyedDecoder::find(std::string_view key) const {
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

bool KeyedDecoder::has(std::string_view key) const { return find(key) != nullptr; }

void KeyedDecoder::fail(std::string_view key, const std::string& problem) const {
    throw DecodingError(pathOf(key), problem);
}

} // namespace kadro
