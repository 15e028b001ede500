#pragma once
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Utils/UTF8.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Makes a record as reading a session document's text back gives it, walking its field table: text
// that is not UTF-8 gets replacement characters (as the text is written) and a number that is not
// finite reads as null, so an optional one is none and a required one fails with DecodingError.
class DocumentReadBack {
public:
    static constexpr bool decoding = true;

    template <class Record> static void apply(Record& record) {
        DocumentReadBack walk;
        fields(walk, record);
    }
    // The record that decoding the text of `document` gives, made without the text.
    template <class Record> static Record decoded(const nlohmann::json& document) {
        auto record = kadro::decode<Record>(document);
        apply(record);
        return record;
    }

    template <class T> void required(std::string_view key, T& value) {
        if (!fix(key, value)) throw kadro::DecodingError(std::string(key), "required key is null");
    }
    template <class T> void defaulted(std::string_view key, T& value) {
        if (!fix(key, value)) throw kadro::DecodingError(std::string(key), "a number that is not finite");
    }
    template <class T> void optional(std::string_view key, std::optional<T>& value) {
        if (value && !fix(key, *value)) value.reset();
    }
    template <class T> void shownNull(std::string_view key, std::optional<T>& value) { optional(key, value); }
    template <class T> void nullable(std::string_view key, std::optional<T>& value) { optional(key, value); }
    void flag(std::string_view, bool&) {}

private:
    // False for a value that reads back as null; a list or map holding one fails.
    template <class T> bool fix(std::string_view key, T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            return std::isfinite(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!kadro::UTF8::isValid(value)) value = kadro::UTF8::repaired(std::move(value));
            return true;
        } else if constexpr (kadro::FieldsRecord<T>) {
            fields(*this, value);
            return true;
        } else {
            return fixContainer(key, value);
        }
    }
    template <class T> bool fixContainer(std::string_view key, std::vector<T>& items) {
        for (auto& item : items)
            if (!fix(key, item))
                throw kadro::DecodingError(std::string(key), "a list item that is not finite");
        return true;
    }
    // Keys repaired too; two keys that become one keep the later value, as reading the text does.
    template <class V> bool fixContainer(std::string_view key, std::map<std::string, V>& items) {
        const bool keysValid = std::all_of(items.begin(), items.end(),
                                           [](const auto& item) { return kadro::UTF8::isValid(item.first); });
        if (!keysValid) {
            std::map<std::string, V> repaired;
            for (auto& [name, item] : items)
                repaired[kadro::UTF8::repaired(name)] = std::move(item);
            items = std::move(repaired);
        }
        for (auto& [name, item] : items)
            if (!fix(key, item))
                throw kadro::DecodingError(std::string(key), "a map value that is not finite");
        return true;
    }
    template <class T> bool fixContainer(std::string_view, T&) { return true; } // numbers and booleans
};

} // namespace morvane
