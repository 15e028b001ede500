#pragma once
// Keyed coding of records to and from JSON values.
//
// A record describes its keys once, for both directions, in a function template found by
// argument-dependent lookup. `Fields` is the encoder or the decoder; `FieldsOf<Fields, Rec>` is the
// record, const when encoding:
//
//   template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, Rec>& r) {
//       f.required("name", r.name);        // always written; missing or null fails decoding
//       f.optional("color", r.color);      // std::optional: left out when empty; absent or null: none
//       f.defaulted("enabled", r.enabled); // always written; absent or null keeps the default
//       f.flag("hidden", r.hidden);        // bool written only when true; absent or null keeps the default
//       f.nullable("mob", r.mob);          // std::optional written as null when empty; absent or null: none
//       f.shownNull("mob", r.mob);         // as optional; a writer that shows every key of a document
//                                          // (not these coders) writes null when empty
//       if constexpr (Fields::decoding) r.migrate(); // work for one direction only
//   }
//
// declared beside the record and defined in its source file, followed by KADRO_RECORD_FIELDS(Rec) there.
// (Encode-only or decode-only records may give `encodeFields(KeyedEncoder&, const Rec&)` or
// `decodeFields(const KeyedDecoder&, Rec&)` instead.)
//
// kadro::encode(value) and kadro::decode<T>(json) then work for the record, for lists, sets and maps of
// it, and inside other records. Decoding fails with DecodingError naming the key path; it never yields
// a partial record. Dates and data are held as tagged binary JSON values so that they reach property
// lists as dates and data (see PropertyList.h and JsonText.h for their text forms).
#include "KadroShared/Core/Coding/Date.h"
#include "KadroShared/Core/Coding/DecodingError.h"
#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Utils/Bytes.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kadro {

using Json = nlohmann::json;
using Data = Bytes;

// Binary subtype that marks a date inside a JSON value (8 bytes: big-endian int64 microseconds).
inline constexpr std::uint8_t kDateSubtype = 0xD7;

Json dateValue(Date d);
bool isDateValue(const Json& j);
Date dateFromValue(const Json& j, const std::string& path); // also accepts ISO 8601 text and numbers
Data dataFromValue(const Json& j, const std::string& path); // also accepts base64 text

class KeyedEncoder;
class KeyedDecoder;

template <class T> struct Coder;

// The record as a `fields` function of the encoder (const) or of the decoder sees it.
template <class Fields, class Record>
using FieldsOf = std::conditional_t<Fields::decoding, Record, const Record>;

template <class T>
concept FieldsRecord = requires(KeyedEncoder& e, KeyedDecoder& d, const T& c, T& m) {
    fields(e, c);
    fields(d, m);
};

template <class T>
concept KeyedRecord = FieldsRecord<T> || requires(KeyedEncoder& e, const KeyedDecoder& d, const T& c, T& m) {
    encodeFields(e, c);
    decodeFields(d, m);
};

template <class T> Json encode(const T& value) { return Coder<T>::encode(value); }
template <class T> T decode(const Json& j, const std::string& path = {}) { return Coder<T>::decode(j, path); }

std::string childPath(const std::string& path, std::string_view key);
std::string indexPath(const std::string& path, std::size_t index);
[[noreturn]] void typeMismatch(const std::string& path, const char* expected, const Json& found);

// ---- map keys ----
template <class K> struct MapKey;
template <> struct MapKey<std::string> {
    static std::string toKey(const std::string& k) { return k; }
    static std::optional<std::string> fromKey(const std::string& k) { return k; }
};
template <> struct MapKey<Uuid> {
    static std::string toKey(const Uuid& k) { return k.text(); }
    static std::optional<Uuid> fromKey(const std::string& k) { return Uuid::parse(k); }
};
template <TextEnum E> struct MapKey<E> {
    static std::string toKey(E k) { return std::string(enumText(k)); }
    static std::optional<E> fromKey(const std::string& k) { return enumFromText<E>(k); }
};

// ---- scalars ----
template <> struct Coder<bool> {
    static Json encode(bool v) { return v; }
    static bool decode(const Json& j, const std::string& path) {
        if (!j.is_boolean()) typeMismatch(path, "a boolean", j);
        return j.get<bool>();
    }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Coder<T> {
    static Json encode(T v) { return v; }
    static T decode(const Json& j, const std::string& path) {
        if (j.is_number_unsigned()) return fromUnsigned(j.get<std::uint64_t>(), path);
        if (j.is_number_integer()) return fromSigned(j.get<std::int64_t>(), path);
        if (j.is_number_float()) return fromReal(j.get<double>(), path);
        typeMismatch(path, "an integer", j);
    }
    // A number of each kind JSON holds (readers of other forms use them too).
    static T fromUnsigned(std::uint64_t v, const std::string& path) {
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throw DecodingError(path, "number out of range");
        return static_cast<T>(v);
    }
    static T fromSigned(std::int64_t v, const std::string& path) {
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0) throw DecodingError(path, "negative number where none is allowed");
            if (static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max())
                throw DecodingError(path, "number out of range");
        } else if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
            throw DecodingError(path, "number out of range");
        }
        return static_cast<T>(v);
    }
    static T fromReal(double v, const std::string& path) {
        if (std::trunc(v) != v || v < static_cast<double>(std::numeric_limits<T>::min()) ||
            v >= static_cast<double>(std::numeric_limits<T>::max()))
            throw DecodingError(path, "not a whole number in range");
        return static_cast<T>(v);
    }
};

template <std::floating_point T> struct Coder<T> {
    static Json encode(T v) { return v; }
    static T decode(const Json& j, const std::string& path) {
        if (!j.is_number()) typeMismatch(path, "a number", j);
        return j.get<T>();
    }
};

template <> struct Coder<std::string> {
    static Json encode(const std::string& v) { return v; }
    static std::string decode(const Json& j, const std::string& path) {
        if (!j.is_string()) typeMismatch(path, "a string", j);
        return j.get<std::string>();
    }
};

template <> struct Coder<Uuid> {
    static Json encode(const Uuid& v) { return v.text(); }
    static Uuid decode(const Json& j, const std::string& path) {
        if (!j.is_string()) typeMismatch(path, "a UUID string", j);
        auto u = Uuid::parse(j.get_ref<const std::string&>());
        if (!u) throw DecodingError(path, "not a UUID: \"" + j.get<std::string>() + "\"");
        return *u;
    }
};

template <> struct Coder<Date> {
    static Json encode(Date v) { return dateValue(v); }
    static Date decode(const Json& j, const std::string& path) { return dateFromValue(j, path); }
};

template <> struct Coder<Data> {
    static Json encode(const Data& v) { return Json::binary(v); }
    static Data decode(const Json& j, const std::string& path) { return dataFromValue(j, path); }
};

template <> struct Coder<Json> {
    static Json encode(const Json& v) { return v; }
    static Json decode(const Json& j, const std::string&) { return j; }
};

template <TextEnum E> struct Coder<E> {
    static Json encode(E v) { return std::string(enumText(v)); }
    static E decode(const Json& j, const std::string& path) {
        if (!j.is_string()) typeMismatch(path, "a string", j);
        auto v = enumFromText<E>(j.get_ref<const std::string&>());
        if (!v) throw DecodingError(path, "unknown value \"" + j.get<std::string>() + "\"");
        return *v;
    }
};

// ---- containers ----
template <class T> struct Coder<std::vector<T>> {
    static Json encode(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Coder<T>::encode(e));
        return a;
    }
    static std::vector<T> decode(const Json& j, const std::string& path) {
        if (!j.is_array()) typeMismatch(path, "an array", j);
        std::vector<T> out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) out.push_back(Coder<T>::decode(j[i], indexPath(path, i)));
        return out;
    }
};

template <class S, class T> struct SetCoder {
    static Json encode(const S& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Coder<T>::encode(e));
        return a;
    }
    static S decode(const Json& j, const std::string& path) {
        if (!j.is_array()) typeMismatch(path, "an array", j);
        S out;
        for (std::size_t i = 0; i < j.size(); ++i) out.insert(Coder<T>::decode(j[i], indexPath(path, i)));
        return out;
    }
};
template <class T> struct Coder<std::set<T>> : SetCoder<std::set<T>, T> {};
template <class T> struct Coder<std::unordered_set<T>> : SetCoder<std::unordered_set<T>, T> {};

template <class M, class K, class V> struct MapCoder {
    static Json encode(const M& m) {
        Json o = Json::object();
        for (const auto& [k, v] : m) o[MapKey<K>::toKey(k)] = Coder<V>::encode(v);
        return o;
    }
    static M decode(const Json& j, const std::string& path) {
        if (!j.is_object()) typeMismatch(path, "a dictionary", j);
        M out;
        for (const auto& [key, value] : j.items()) {
            auto k = MapKey<K>::fromKey(key);
            if (!k) throw DecodingError(childPath(path, key), "invalid dictionary key \"" + key + "\"");
            out.emplace(std::move(*k), Coder<V>::decode(value, childPath(path, key)));
        }
        return out;
    }
};
template <class K, class V> struct Coder<std::map<K, V>> : MapCoder<std::map<K, V>, K, V> {};
template <class K, class V>
struct Coder<std::unordered_map<K, V>> : MapCoder<std::unordered_map<K, V>, K, V> {};

// ---- keyed records ----
class KeyedEncoder {
public:
    static constexpr bool decoding = false;

    KeyedEncoder() : object_(Json::object()) {}

    template <class T> void operator()(std::string_view key, const T& value) {
        object_[std::string(key)] = Coder<T>::encode(value);
    }
    template <class T> void optional(std::string_view key, const std::optional<T>& value) {
        if (value) (*this)(key, *value);
    }
    template <class T> void required(std::string_view key, const T& value) { (*this)(key, value); }
    template <class T> void defaulted(std::string_view key, const T& value) { (*this)(key, value); }
    void flag(std::string_view key, bool value) {
        if (value) (*this)(key, true);
    }
    template <class T> void shownNull(std::string_view key, const std::optional<T>& value) {
        optional(key, value);
    }
    template <class T> void nullable(std::string_view key, const std::optional<T>& value) {
        if (value)
            (*this)(key, *value);
        else
            object_[std::string(key)] = nullptr;
    }
    Json& json() { return object_; }

private:
    Json object_;
};

class KeyedDecoder {
public:
    static constexpr bool decoding = true;

    // Fails unless `object` is a JSON object.
    KeyedDecoder(const Json& object, std::string path);

    const std::string& path() const { return path_; }
    // Present and not null.
    bool has(std::string_view key) const;
    const Json* find(std::string_view key) const;
    std::string pathOf(std::string_view key) const { return childPath(path_, key); }
    [[noreturn]] void fail(std::string_view key, const std::string& problem) const;

    template <class T> T required(std::string_view key) const {
        auto it = object_.find(key);
        if (it == object_.end()) fail(key, "missing required key");
        if (it->is_null()) fail(key, "required key is null");
        return Coder<T>::decode(*it, pathOf(key));
    }
    template <class T> std::optional<T> optional(std::string_view key) const {
        const Json* j = find(key);
        if (!j) return std::nullopt;
        return Coder<T>::decode(*j, pathOf(key));
    }
    template <class T> T value(std::string_view key, T fallback) const {
        const Json* j = find(key);
        if (!j) return fallback;
        return Coder<T>::decode(*j, pathOf(key));
    }
    // Absent or null keeps `target` as it is (the default-constructed record's value).
    template <class T> void field(std::string_view key, T& target) const {
        if (const Json* j = find(key)) target = Coder<T>::decode(*j, pathOf(key));
    }
    template <class T> void field(std::string_view key, std::optional<T>& target) const {
        if (const Json* j = find(key)) target = Coder<T>::decode(*j, pathOf(key));
    }

    // The forms a `fields` function uses (see the top of this file).
    template <class T> void required(std::string_view key, T& target) const { target = required<T>(key); }
    template <class T> void optional(std::string_view key, std::optional<T>& target) const {
        target = optional<T>(key);
    }
    template <class T> void defaulted(std::string_view key, T& target) const { field(key, target); }
    void flag(std::string_view key, bool& target) const { field(key, target); }
    template <class T> void nullable(std::string_view key, std::optional<T>& target) const {
        target = optional<T>(key);
    }
    template <class T> void shownNull(std::string_view key, std::optional<T>& target) const {
        target = optional<T>(key);
    }

    const Json& json() const { return object_; }

private:
    const Json& object_;
    std::string path_;
};

template <KeyedRecord T> struct Coder<T> {
    static Json encode(const T& v) {
        KeyedEncoder e;
        if constexpr (FieldsRecord<T>)
            fields(e, v);
        else
            encodeFields(e, v);
        return std::move(e.json());
    }
    static T decode(const Json& j, const std::string& path) {
        KeyedDecoder d(j, path);
        T out{};
        if constexpr (FieldsRecord<T>)
            fields(d, out);
        else
            decodeFields(d, out);
        return out;
    }
};

// Compiles a record's `fields` template (defined in its source file) for both directions.
#define KADRO_RECORD_FIELDS(Record)                                                                    \
    template void fields<::kadro::KeyedEncoder>(::kadro::KeyedEncoder&, const Record&);                \
    template void fields<::kadro::KeyedDecoder>(::kadro::KeyedDecoder&, Record&)

} // namespace kadro
