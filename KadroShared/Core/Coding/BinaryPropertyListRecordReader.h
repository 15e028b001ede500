#pragma once
// Reads a record straight from a binary property list, with no JSON value between them: the record
// that kadro::decode<T>(plist::fromData(list)) gives, refused wherever that is refused, in a fraction
// of the time and memory. For records whose `fields` are compiled for it too (PropertyListRecord.h).
// Texts, lists, text-keyed maps, such records, numbers and booleans are read directly; any other value
// through its JSON coding. Every failure is a DecodingError naming the key path.
//
// A long list of records is read in parts at once, on the worker pool beside the caller, each part
// after the first by a copy of the reader. From the first later part that fails, or would overspend the
// budgets, the rest is read again here, failing where and as one reader going through in order fails.
#include "KadroShared/Core/Coding/BinaryPropertyListReader.h"
#include "KadroShared/Core/Coding/PropertyListRecord.h"
#include "KadroShared/Core/Utils/ParallelFor.h"
#include "KadroShared/Core/Utils/WordText.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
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
        underKey(key, [&] {
            const Entry* entry = find(key);
            if (!entry) fail("missing required key");
            const Object o = list_.enter(entry->value, scope_.depth);
            if (Reader::isNull(o)) fail("required key is null");
            take(o, target, scope_.depth);
        });
    }
    template <class T> void optional(std::string_view key, std::optional<T>& target) {
        target.reset();
        if (const Entry* entry = find(key))
            underKey(key, [&] {
                const Object o = list_.enter(entry->value, scope_.depth);
                if (!Reader::isNull(o)) fill(o, target.emplace(), scope_.depth);
            });
    }
    template <class T> void defaulted(std::string_view key, T& target) {
        if (const Entry* entry = find(key))
            underKey(key, [&] {
                const Object o = list_.enter(entry->value, scope_.depth);
                if (!Reader::isNull(o)) take(o, target, scope_.depth);
            });
    }
    void flag(std::string_view key, bool& target) { defaulted(key, target); }
    template <class T> void nullable(std::string_view key, std::optional<T>& target) {
        optional(key, target);
    }
    template <class T> void shownNull(std::string_view key, std::optional<T>& target) {
        optional(key, target);
    }

private:
    using Reader = BinaryPropertyListReader;
    using Object = Reader::Object;

    // One key of a dictionary being read, its object's number and its value's.
    struct Entry {
        std::string_view key;
        std::uint64_t keyIndex;
        std::uint64_t value;
        bool taken = false;
    };
    // Where the fields of the last record read at a depth found their keys: a record's keys come in
    // the same order record after record, and the writer shares their texts.
    struct Layout {
        struct Found {
            std::string key;              // the key asked, when it was not there
            std::size_t entry = notThere; // its place among the entries
        };
        static constexpr std::size_t notThere = ~std::size_t{0};
        bool valid = false;
        std::vector<std::uint64_t> keys; // the record's key objects, in increasing order of their texts
        std::vector<Found> found;        // for each field asked, in turn
    };
    // The entries of the dictionary being read, sorted by key, and the depth its values lie at.
    struct Scope {
        std::size_t first = 0;
        std::size_t end = 0;
        int depth = 0;
        Layout* layout = nullptr; // of a record whose keys are those of the layout at its depth
        std::size_t asked = 0;    // fields asked so far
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
    // A copy of `list` as it stands, to read a half of a list.
    explicit BinaryPropertyListRecordReader(const Reader& list) : list_(list), isPart_(true) {}

    template <class T> void envelope(std::uint64_t top, std::string_view key, T& out) {
        const Object o = list_.enter(top, 0);
        if (o.type != 0xD) mismatch("a keyed container", o);
        dictionary(o, 1, true, [&] { required(key, out); });
    }

    // Reads the entered object `o` into `out`, replacing what it held.
    template <class T> void take(const Object& o, T& out, int depth) {
        if constexpr (FieldsRecord<T>) out = T{};
        fill(o, out, depth);
    }

    // As take, into a value just made.
    template <class T> void fill(const Object& o, T& out, int depth) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (!Reader::isText(o)) mismatch("a string", o);
            list_.assignText(o, out);
        } else if constexpr (IsVector<T>::value) {
            if (o.type != 0xA) mismatch("an array", o);
            out.clear();
            std::vector<std::size_t> starts{0};
            if constexpr (FieldsRecord<typename T::value_type>) starts = partsOf(o);
            if (starts.size() > 1)
                readParts(o, out, starts, depth);
            else
                readItems(o, out, 0, depth);
            list_.leave(o);
        } else if constexpr (IsTextMap<T>::value) {
            if (o.type != 0xD) mismatch("a dictionary", o);
            out.clear();
            dictionary(o, depth + 1, false, [&] {
                for (auto i = scope_.first; i < scope_.end; ++i) {
                    if (i + 1 < scope_.end && entries_[i + 1].key == entries_[i].key) continue;
                    entries_[i].taken = true;
                    const Entry entry = entries_[i];
                    underKey(entry.key, [&] {
                        fill(list_.enter(entry.value, scope_.depth),
                             out.try_emplace(out.end(), std::string(entry.key))->second, scope_.depth);
                    });
                }
            });
        } else if constexpr (FieldsRecord<T>) {
            if (o.type != 0xD) mismatch("a keyed container", o);
            dictionary(o, depth + 1, true, [&] { fields(*this, out); });
        } else if constexpr (std::is_arithmetic_v<T>) {
            number(o, out, depth);
        } else {
            out = Coder<T>::decode(list_.json(o, depth), {});
        }
    }

    // Items `from` on of the entered array `o`, after those `out` holds.
    template <class V> void readItems(const Object& o, std::vector<V>& out, std::size_t from, int depth) {
        out.reserve(static_cast<std::size_t>(o.count));
        for (std::uint64_t i = from; i < o.count; ++i)
            underItem(static_cast<std::size_t>(i), [&] {
                fill(list_.enter(list_.child(o, i), depth + 1), out.emplace_back(), depth + 1);
            });
    }

    // The items of `o` in parts from `starts` (the first 0): the first read by this reader, each other
    // by a copy of it, as many at once as the worker pool has threads beside this one, which takes the
    // parts no worker has started. From the first part that failed or would overspend in a copy, the
    // rest is read again here.
    template <class V>
    void readParts(const Object& o, std::vector<V>& out, const std::vector<std::size_t>& starts, int depth) {
        const auto count = static_cast<std::size_t>(o.count);
        const std::size_t parts = starts.size();
        out.resize(count);
        // Part k's reader, and what it had left once all of its part was read.
        std::vector<std::unique_ptr<BinaryPropertyListRecordReader>> copies(parts);
        for (std::size_t k = 1; k < parts; ++k) copies[k].reset(new BinaryPropertyListRecordReader(list_));
        std::vector<std::optional<Reader::Budget>> after(parts);
        const Reader::Budget before = list_.budget();
        const auto readCopy = [&copies, &after, &starts, into = out.data(), o, count, depth](std::size_t k) noexcept {
            // Its own copies: what the job holds lies near what the other parts write meanwhile.
            BinaryPropertyListRecordReader& reader = *copies[k];
            V* const items = into;
            const Object array = o;
            const int at = depth + 1;
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : count;
            try {
                for (std::size_t i = starts[k]; i < end; ++i)
                    reader.fill(reader.list_.enter(reader.list_.child(array, i), at), items[i], at);
                after[k] = reader.list_.budget();
            } catch (...) {
            }
        };
        halving_ = true;
        try {
            parallelFor(WorkerPool::shared(), WorkerPool::cores() - 1, parts, [&](std::size_t which) {
                if (which > 0) return readCopy(which);
                for (std::size_t i = 0; i < starts[1]; ++i)
                    underItem(i, [&] { fill(list_.enter(list_.child(o, i), depth + 1), out[i], depth + 1); });
            });
        } catch (...) {
            halving_ = false;
            throw;
        }
        halving_ = false;
        for (std::size_t k = 1; k < parts; ++k) {
            if (after[k] && list_.spend(before, *after[k])) continue;
            out.resize(starts[k]);
            return readItems(o, out, starts[k], depth);
        }
    }

    // Where a long list of records is cut into parts of about as many objects, by its items' object
    // numbers (a writer numbers what an item holds after the item, before the next item): one part per
    // `partObjects` objects, two at least and `maxParts` at most. The start of each part; one part
    // when the list is short, or while this reader reads a part or is a copy reading one.
    std::vector<std::size_t> partsOf(const Object& array) const {
        const auto count = static_cast<std::size_t>(array.count);
        if (isPart_ || halving_ || count < 2) return {0};
        const std::uint64_t first = list_.child(array, 0), last = list_.child(array, count - 1);
        if (last <= first || last - first < partObjects) return {0};
        const std::uint64_t parts = std::clamp<std::uint64_t>((last - first) / partObjects, 2, maxParts);
        std::vector<std::size_t> starts{0};
        std::size_t i = 1;
        for (std::uint64_t k = 1; k < parts; ++k) {
            const std::uint64_t bound = first + (last - first) * k / parts;
            while (i < count && list_.child(array, i) < bound) ++i;
            if (i == count) break;
            if (i > starts.back()) starts.push_back(i);
        }
        return starts;
    }

    // A boolean or a number read as its JSON coding reads it, from the object itself where it is one.
    template <class T> void number(const Object& o, T& out, int depth) {
        if constexpr (std::is_same_v<T, bool>) {
            if (o.marker == 0x08 || o.marker == 0x09) {
                out = o.marker == 0x09;
                return;
            }
        } else if (o.type == 0x1) {
            const Reader::Integer v = list_.integer(o);
            if constexpr (std::is_floating_point_v<T>)
                out = v.negative ? static_cast<T>(static_cast<std::int64_t>(v.bits)) : static_cast<T>(v.bits);
            else
                out = v.negative ? Coder<T>::fromSigned(static_cast<std::int64_t>(v.bits), noPath_)
                                 : Coder<T>::fromUnsigned(v.bits, noPath_);
            return;
        } else if (o.type == 0x2) {
            const double v = list_.real(o);
            if constexpr (std::is_floating_point_v<T>)
                out = static_cast<T>(v);
            else
                out = Coder<T>::fromReal(v, noPath_);
            return;
        }
        out = Coder<T>::decode(list_.json(o, depth), noPath_);
    }

    // Reads the entered dictionary `o`, its values at `depth`, through `readEntries`; the entries it
    // leaves are read too, as the JSON route reads them, and dropped. A record's keys are found
    // through the layout at its depth.
    template <class F> void dictionary(const Object& o, int depth, bool record, F&& readEntries) {
        const Scope outer = scope_;
        collect(o, depth, record);
        readEntries();
        finish();
        scope_ = outer;
        list_.leave(o);
    }

    // Runs `read`; a failure in it is named under `key`, or under item `index` of an array.
    template <class F> void underKey(std::string_view key, F&& read) {
        try {
            read();
        } catch (const DecodingError&) {
            failedAt_.push_back({key, 0, true});
            throw;
        }
    }
    template <class F> void underItem(std::size_t index, F&& read) {
        try {
            read();
        } catch (const DecodingError&) {
            failedAt_.push_back({{}, index, false});
            throw;
        }
    }

    // The last entry of `key`, marked taken; none when it is not there. The layout's place for this
    // field holds when the key there, or the key missing, is the one asked.
    const Entry* find(std::string_view key) {
        const std::size_t call = scope_.asked++;
        if (scope_.layout && call < scope_.layout->found.size()) {
            const Layout::Found& found = scope_.layout->found[call];
            if (found.entry == Layout::notThere) {
                if (wordEqual(found.key, key)) return nullptr;
            } else if (Entry& entry = entries_[scope_.first + found.entry]; wordEqual(entry.key, key)) {
                entry.taken = true;
                return &entry;
            }
        }
        return learn(key, call);
    }
    // Searches for `key`; a layout learns from this record from this field on.
    const Entry* learn(std::string_view key, std::size_t call);
    Entry* search(std::string_view key);
    // The dictionary's entries, the scope read; a record's keys are matched with the layout at their
    // depth, or laid out anew.
    void collect(const Object& dictionary, int depth, bool record);
    // Sorts the entries by key; lays out `layout` from keys in increasing order.
    void arrange(Layout* layout);
    void finish();
    [[noreturn]] void fail(const std::string& problem) const;
    [[noreturn]] void mismatch(const char* expected, const Object& found) const;
    // `error` again, its key path under the path being read.
    [[noreturn]] void relocate(const DecodingError& error) const;
    std::string path() const;

    Reader list_;
    std::vector<Entry> entries_; // of the dictionaries being read, innermost last
    Scope scope_;
    std::vector<std::unique_ptr<Layout>> layouts_; // by depth, each where it was made
    const std::string noPath_;
    std::vector<Step> failedAt_; // where a failure was, innermost first
    bool isPart_ = false;
    bool halving_ = false; // reading the first part of a list whose other parts copies read
    static constexpr std::uint64_t partObjects = 4096;
    static constexpr std::uint64_t maxParts = 8;
};

} // namespace kadro::plist
