#pragma once
// Writes a record straight into a binary property list, with no JSON value between them: the list
// that plist::toBinary(kadro::encode(record)) writes, byte for byte, in a fraction of the time and
// memory. For records whose `fields` are compiled for it too (PropertyListRecord.h). Texts, numbers,
// booleans, lists, text-keyed maps and such records are written directly; any other value goes
// through its JSON coding.
#include "KadroShared/Core/Coding/BinaryPropertyListWriter.h"
#include "KadroShared/Core/Coding/PropertyListRecord.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kadro::plist {

class BinaryPropertyListRecordWriter {
public:
    static constexpr bool decoding = false;

    // The list of `value`; `value` inside an envelope dictionary under `key` when one is given.
    template <class T> static std::vector<std::uint8_t> write(const T& value, std::optional<std::string_view> key = {}) {
        BinaryPropertyListRecordWriter writer;
        if (key) {
            const auto index = writer.list_.open(0);
            const auto mark = writer.list_.pendingMark();
            writer.list_.enter(*key);
            writer.list_.pend(writer.list_.text(*key));
            writer.list_.pend(writer.put(value, 1));
            writer.list_.leave();
            writer.list_.closeDictionary(index, mark);
        } else {
            writer.put(value, 0);
        }
        return writer.list_.finish();
    }

    // The forms a `fields` function uses (Coding.h).
    template <class T> void operator()(std::string_view key, const T& value) { field(key, value); }
    template <class T> void required(std::string_view key, const T& value) { field(key, value); }
    template <class T> void defaulted(std::string_view key, const T& value) { field(key, value); }
    template <class T> void optional(std::string_view key, const std::optional<T>& value) {
        if (value) field(key, *value);
    }
    template <class T> void shownNull(std::string_view key, const std::optional<T>& value) {
        optional(key, value);
    }
    void flag(std::string_view key, const bool& value) {
        if (value) field(key, value);
    }
    template <class T> void nullable(std::string_view key, const std::optional<T>& value) {
        if (value) return field(key, *value);
        list_.enter(key);
        list_.notRepresentable("null has no property-list form");
    }

private:
    // One key of the record being written, with how to write its value.
    struct Field {
        std::string_view key;
        const void* value;
        std::uint64_t (*put)(BinaryPropertyListRecordWriter&, const void*, int);
    };

    template <class T> struct IsVector : std::false_type {};
    template <class T> struct IsVector<std::vector<T>> : std::true_type {};
    template <class T> struct IsTextMap : std::false_type {};
    template <class V> struct IsTextMap<std::map<std::string, V>> : std::true_type {};

    template <class T> void field(std::string_view key, const T& value) {
        // Stored in place, the room grown seldom: a reply of thousands of records gives each of their keys.
        if (fieldCount_ == fields_.size()) fields_.resize(2 * fields_.size() + 32);
        fields_[fieldCount_++] = {key, &value, [](BinaryPropertyListRecordWriter& w, const void* v, int depth) {
                                      return w.put(*static_cast<const T*>(v), depth);
                                  }};
    }

    template <class T> std::uint64_t put(const T& value, int depth) {
        if constexpr (std::is_same_v<T, bool>) {
            return list_.boolean(value);
        } else if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_unsigned_v<T>)
                if (value > static_cast<std::make_unsigned_t<std::int64_t>>(std::numeric_limits<std::int64_t>::max()))
                    list_.notRepresentable("integer above the largest signed 64-bit integer");
            return list_.integer(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            return list_.real(static_cast<double>(value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            return list_.text(value);
        } else if constexpr (IsVector<T>::value) {
            const auto index = list_.open(depth);
            const auto mark = list_.pendingMark();
            for (std::size_t i = 0; i < value.size(); ++i) {
                list_.enter(i);
                list_.pend(put(value[i], depth + 1));
                list_.leave();
            }
            list_.closeArray(index, mark);
            return index;
        } else if constexpr (IsTextMap<T>::value) {
            const auto index = list_.open(depth);
            const auto mark = list_.pendingMark();
            for (const auto& [key, item] : value) {
                list_.enter(key);
                list_.pend(list_.text(key));
                list_.pend(put(item, depth + 1));
                list_.leave();
            }
            list_.closeDictionary(index, mark);
            return index;
        } else if constexpr (FieldsRecord<T>) {
            return record(value, depth);
        } else {
            return list_.json(kept_.emplace_back(kadro::encode(value)), depth);
        }
    }

    // The record's keys in text order, as a JSON dictionary holds them; a key given twice keeps its last.
    template <class T> std::uint64_t record(const T& value, int depth) {
        const auto first = fieldCount_;
        fields(*this, value);
        static thread_local KeyOrder order; // of this kind of record
        const bool distinct = sortKeys(first, order);
        const auto index = list_.open(depth);
        const auto mark = list_.pendingMark();
        const auto end = fieldCount_;
        for (auto i = first; i < end; ++i) {
            if (!distinct && i + 1 < end && fields_[i + 1].key == fields_[i].key) continue;
            const Field f = fields_[i];
            list_.enter(f.key);
            list_.pend(list_.text(f.key));
            list_.pend(f.put(*this, f.value, depth + 1));
            list_.leave();
        }
        list_.closeDictionary(index, mark);
        fieldCount_ = first;
        return index;
    }

    // The order a kind of record's keys were last sorted into, known by the keys' addresses and
    // lengths: a `fields` function names its keys from the same texts in every record it writes.
    struct KeyOrder {
        std::vector<std::string_view> keys; // as given
        std::vector<std::uint32_t> order;   // the positions as given, in key order, equal keys as given
        bool distinct = true;               // no key given twice
    };

    // The fields from `first` on in key order, equal keys as given; whether their keys are distinct.
    // The same keys as last time, text for text, take the order found then; else they are sorted.
    bool sortKeys(std::size_t first, KeyOrder& known) {
        const auto given = std::span(fields_).subspan(first, fieldCount_ - first);
        given_.assign(given.begin(), given.end());
        const auto sameKeys = std::ranges::equal(known.keys, given_, [](std::string_view key, const Field& f) {
            return key.data() == f.key.data() && key.size() == f.key.size();
        });
        if (sameKeys) {
            arrange(given, known.order);
            return known.distinct;
        }
        known.keys.clear();
        known.order.clear();
        for (std::uint32_t i = 0; i < given_.size(); ++i) {
            known.keys.push_back(given_[i].key);
            known.order.push_back(i);
        }
        std::ranges::stable_sort(known.order, {}, [this](std::uint32_t i) { return given_[i].key; });
        arrange(given, known.order);
        known.distinct = std::ranges::adjacent_find(given, {}, &Field::key) == given.end();
        return known.distinct;
    }

    void arrange(std::span<Field> into, const std::vector<std::uint32_t>& order) const {
        for (std::size_t i = 0; i < order.size(); ++i) into[i] = given_[order[i]];
    }

    BinaryPropertyListWriter list_;
    std::vector<Field> fields_;   // of the records being written, innermost last, the first `fieldCount_`
    std::size_t fieldCount_ = 0;
    std::vector<Field> given_;  // one record's fields as given, while they are put in order
    std::deque<Json> kept_;     // values written through their JSON coding, alive until the end
};

} // namespace kadro::plist
