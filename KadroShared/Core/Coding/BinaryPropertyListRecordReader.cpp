#include "KadroShared/Core/Coding/BinaryPropertyListRecordReader.h"

#include <algorithm>

namespace kadro::plist {

const BinaryPropertyListRecordReader::Entry* BinaryPropertyListRecordReader::learn(std::string_view key,
                                                                                   std::size_t call) {
    Layout* layout = scope_.layout;
    if (!layout) return search(key);
    layout->found.resize(std::min(call, layout->found.size()));
    const Entry* entry = search(key);
    if (entry)
        layout->found.push_back({{}, static_cast<std::size_t>(entry - &entries_[scope_.first])});
    else
        layout->found.push_back({std::string(key), Layout::notThere});
    return entry;
}

// The last entry of `key`: a repeated key keeps its last value. A record has a few keys, mostly of
// other lengths than the one asked for: a scan comparing lengths first costs less than a search.
BinaryPropertyListRecordReader::Entry* BinaryPropertyListRecordReader::search(std::string_view key) {
    for (auto i = scope_.end; i > scope_.first; --i) {
        Entry& entry = entries_[i - 1];
        if (entry.key.size() != key.size() || entry.key != key) continue;
        entry.taken = true;
        return &entry;
    }
    return nullptr;
}

void BinaryPropertyListRecordReader::collect(const Object& dictionary, int depth, bool record) {
    const std::size_t first = entries_.size(), count = static_cast<std::size_t>(dictionary.count);
    scope_ = {first, first + count, depth};
    Layout* layout = nullptr;
    if (record) {
        const auto at = static_cast<std::size_t>(depth);
        if (layouts_.size() <= at) layouts_.resize(at + 1);
        if (!layouts_[at]) layouts_[at] = std::make_unique<Layout>();
        layout = layouts_[at].get();
    }
    // The same key objects as the layout's: the same texts in the same order.
    bool laidOut = layout && layout->valid && layout->keys.size() == count;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t key = list_.child(dictionary, i);
        entries_.push_back({list_.key(key, depth), key, list_.value(dictionary, i)});
        laidOut = laidOut && layout->keys[i] == key;
    }
    if (laidOut)
        scope_.layout = layout;
    else
        arrange(layout);
}

void BinaryPropertyListRecordReader::arrange(Layout* layout) {
    const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(scope_.first);
    // Written in key order as a rule; sorting would allocate.
    bool sorted = true, increasing = true;
    for (auto i = first; sorted && i != entries_.end() && i + 1 != entries_.end(); ++i) {
        const int order = i->key.compare((i + 1)->key);
        sorted = order <= 0;
        increasing = increasing && order < 0;
    }
    if (!sorted)
        std::stable_sort(first, entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    if (!layout) return;
    // Keys repeated or out of order are searched for.
    layout->valid = increasing;
    if (!increasing) return;
    layout->keys.clear();
    for (auto i = first; i != entries_.end(); ++i)
        layout->keys.push_back(i->keyIndex);
    layout->found.clear();
    scope_.layout = layout;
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
    for (auto step = failedAt_.rbegin(); step != failedAt_.rend(); ++step) {
        if (!step->isKey) {
            out += '[' + std::to_string(step->index) + ']';
            continue;
        }
        if (!out.empty()) out += '.';
        out += step->key;
    }
    return out;
}

} // namespace kadro::plist
