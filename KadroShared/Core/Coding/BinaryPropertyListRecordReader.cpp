#include "KadroShared/Core/Coding/BinaryPropertyListRecordReader.h"

#include <algorithm>

namespace kadro::plist {

std::optional<BinaryPropertyListReader::Object>
BinaryPropertyListRecordReader::present(std::string_view key) {
    const Entry* entry = find(key);
    if (!entry) return std::nullopt;
    path_.push_back({key, 0, true});
    const Object o = list_.enter(entry->value, scope_.depth);
    if (!Reader::isNull(o)) return o;
    path_.pop_back();
    return std::nullopt;
}

// The last entry of `key`: a repeated key keeps its last value. A record has a few keys, mostly of
// other lengths than the one asked for: a scan comparing lengths first costs less than a search.
const BinaryPropertyListRecordReader::Entry* BinaryPropertyListRecordReader::find(std::string_view key) {
    for (auto i = scope_.end; i > scope_.first; --i) {
        Entry& entry = entries_[i - 1];
        if (entry.key.size() != key.size() || entry.key != key) continue;
        entry.taken = true;
        return &entry;
    }
    return nullptr;
}

BinaryPropertyListRecordReader::Scope BinaryPropertyListRecordReader::collect(const Object& dictionary,
                                                                              int depth) {
    const Scope scope{entries_.size(), entries_.size() + static_cast<std::size_t>(dictionary.count), depth};
    for (std::uint64_t i = 0; i < dictionary.count; ++i)
        entries_.push_back({list_.key(list_.child(dictionary, i), depth), list_.value(dictionary, i)});
    const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(scope.first);
    // Written in key order as a rule; sorting would allocate.
    const auto byKey = [](const Entry& a, const Entry& b) { return a.key < b.key; };
    if (!std::is_sorted(first, entries_.end(), byKey)) std::stable_sort(first, entries_.end(), byKey);
    return scope;
}

void BinaryPropertyListRecordReader::finish() {
    for (auto i = scope_.first; i < scope_.end; ++i)
        if (!entries_[i].taken) list_.json(list_.enter(entries_[i].value, scope_.depth), scope_.depth);
    entries_.resize(scope_.first);
}

void BinaryPropertyListRecordReader::fail(const std::string& problem) const {
    throw DecodingError({}, problem);
}

void BinaryPropertyListRecordReader::mismatch(const char* expected, const Object& found) const {
    fail(std::string("expected ") + expected + ", found " + Reader::typeName(found));
}

void BinaryPropertyListRecordReader::relocate(const DecodingError& error) const {
    std::string where = path();
    const auto& inner = error.keyPath();
    if (where.empty() || inner.empty() || inner.front() == '[')
        where += inner;
    else
        where += '.' + inner;
    throw DecodingError(error.kind(), where, error.problem());
}

std::string BinaryPropertyListRecordReader::path() const {
    std::string out;
    for (const auto& step : path_) {
        if (!step.isKey) {
            out += '[' + std::to_string(step.index) + ']';
            continue;
        }
        if (!out.empty()) out += '.';
        out += step.key;
    }
    return out;
}

} // namespace kadro::plist
