#pragma once
// Reads a record straight from a binary property list, with no JSON value between them: the record
// that kadro::decode<T>(plist::fromData(list)) gives, refused wherever that is refused, in a fraction
// of the time and memory. For records whose `fields` are compiled for it too (PropertyListRecord.h).
// Texts, lists, text-keyed maps and such records are read directly; any other value (numbers and
// booleans, which cost no allocation that way) through its JSON coding. Every failure is a
// DecodingError naming the key path.
#include "KadroShared/Core/Coding/BinaryPropertyListReader.h"
#include "KadroShared/Core/Coding/PropertyListRecord.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kadro::plist {

class BinaryPropertyListRecordReader {
public:
    static constexpr bool decoding = true;

    // The record the list holds; with `key`, the one under that key of the top dictionary.
    template <class T>
    static T read(const std::uint8_t* bytes, std::size_t size, std::optional<std::string_view> key = {}) {
        BinaryPropertyListRecordReader reader(bytes, size);
        T out{};
        try {
            const auto top = reader.list_.top();
            if (key)
                reader.envelope(top, *key, out);
            else
                reader.take(reader.list_.enter(top, 0), out, 0);
        } catch (const DecodingError& e) {
            reader.relocate(e);
        }
        return out;
    }

    // The forms a `fields` function uses (Coding.h); absent and null are alike.
    template <class T> void required(std::string_view key, T& target) {
        path_.push_back({key, 0, true});
        const Entry* entry = find(key);
        if (!entry) fail("missing required key");
        const Object o = list_.enter(entry->value, scope_.depth);
        if (Reader::isNull(o)) fail("required key is null");
        take(o, target, scope_.depth);
        path_.pop_back();
    }
    template <class T> void optional(std::string_view key, std::optional<T>& target) {
        target.reset();
        if (const auto o = present(key)) {
            take(*o, target.emplace(), scope_.depth);
            path_.pop_back();
        }
    }
    template <class T> void defaulted(std::string_view key, T& target) {
        if (const auto o = present(key)) {
            take(*o, target, scope_.depth);
            path_.pop_back();
        }
    }
    void flag(std::string_view key, bool& target) { defaulted(key, target); }
    template <class T> void nullable(std::string_view key, std::optional<T>& target) {
        optional(key, target);
    }

private:
    using Reader = BinaryPropertyListReader;
    using Object = Reader::Object;

    // One key of a dictionary being read, and its value's number.
    struct Entry {
        std::string_view key;
        std::uint64_t value;
        bool taken = false;
    };
    // The entries of the dictionary being read, sorted by key, and the depth its values lie at.
    struct Scope {
        std::size_t first = 0;
        std::size_t end = 0;
        int depth = 0;
    };
    struct Step {
        std::string_view key;
        std::size_t index = 0;
        bool isKey = false;
    };

    template <class T> struct IsVector : std::false_type {};
    template <class T> struct IsVector<std::vector<T>> : std::true_type {};
    template <class T> struct IsTextMap : std::false_type {};
    template <class V> struct IsTextMap<std::map<std::string, V>> : std::true_type {};

    BinaryPropertyListRecordReader(const std::uint8_t* bytes, std::size_t size) : list_(bytes, size) {}

    template <class T> void envelope(std::uint64_t top, std::string_view key, T& out) {
        const Object o = list_.enter(top, 0);
        if (o.type != 0xD) mismatch("a keyed container", o);
        dictionary(o, 1, [&] { required(key, out); });
    }

    // Reads the entered object `o` into `out`, replacing what it held.
    template <class T> void take(const Object& o, T& out, int depth) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (!Reader::isText(o)) mismatch("a string", o);
            out.assign(list_.text(o, buffer_));
        } else if constexpr (IsVector<T>::value) {
            if (o.type != 0xA) mismatch("an array", o);
            out.clear();
            out.reserve(static_cast<std::size_t>(o.count)); // bounded by the input, checked on entry
            for (std::uint64_t i = 0; i < o.count; ++i) {
                path_.push_back({{}, static_cast<std::size_t>(i), false});
                take(list_.enter(list_.child(o, i), depth + 1), out.emplace_back(), depth + 1);
                path_.pop_back();
            }
            list_.leave(o);
        } else if constexpr (IsTextMap<T>::value) {
            if (o.type != 0xD) mismatch("a dictionary", o);
            out.clear();
            dictionary(o, depth + 1, [&] {
                for (auto i = scope_.first; i < scope_.end; ++i) {
                    if (i + 1 < scope_.end && entries_[i + 1].key == entries_[i].key) continue;
                    entries_[i].taken = true;
                    const Entry entry = entries_[i];
                    path_.push_back({entry.key, 0, true});
                    take(list_.enter(entry.value, scope_.depth),
                         out.try_emplace(out.end(), std::string(entry.key))->second, scope_.depth);
                    path_.pop_back();
                }
            });
        } else if constexpr (FieldsRecord<T>) {
            if (o.type != 0xD) mismatch("a keyed container", o);
            out = T{};
            dictionary(o, depth + 1, [&] { fields(*this, out); });
        } else {
            out = Coder<T>::decode(list_.json(o, depth), {});
        }
    }

    // Reads the entered dictionary `o`, its values at `depth`, through `readEntries`; the entries it
    // leaves are read too, as the JSON route reads them, and dropped.
    template <class F> void dictionary(const Object& o, int depth, F&& readEntries) {
        const Scope outer = scope_;
        scope_ = collect(o, depth);
        readEntries();
        finish();
        scope_ = outer;
        list_.leave(o);
    }

    // The entered value under `key` when it is there and not null, its key on the path.
    std::optional<Object> present(std::string_view key);
    const Entry* find(std::string_view key);
    Scope collect(const Object& dictionary, int depth);
    void finish();
    [[noreturn]] void fail(const std::string& problem) const;
    [[noreturn]] void mismatch(const char* expected, const Object& found) const;
    // `error` again, its key path under the path being read.
    [[noreturn]] void relocate(const DecodingError& error) const;
    std::string path() const;

    Reader list_;
    std::vector<Entry> entries_; // of the dictionaries being read, innermost last
    Scope scope_;
    std::vector<Step> path_;
    std::string buffer_;
};

} // namespace kadro::plist
