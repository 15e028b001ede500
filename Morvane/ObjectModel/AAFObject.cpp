#include "Morvane/ObjectModel/AAFObject.h"

#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/UTF16Text.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/ObjectModel/StorageName.h"
#include "Morvane/ObjectModel/StoredForm.h"
#include <algorithm>
#include <unordered_set>

namespace morvane {

namespace {

constexpr std::size_t indexHeaderSize = 12;    // count, first free key, last free key
constexpr std::size_t setIndexHeaderSize = 15; // ... identification pid and size

// "-<hex pid>", the end of a named child's storage name, with "{" after it when `braced`: the
// start of an element's key. Held on the stack; the walks ask for one per look-up.
class PidSuffix {
public:
    PidSuffix(std::uint16_t pid, bool braced) {
        static constexpr char digits[] = "0123456789abcdef";
        char reversed[4];
        std::size_t count = 0;
        do {
            reversed[count++] = digits[pid & 0xF];
            pid = static_cast<std::uint16_t>(pid >> 4);
        } while (pid != 0);
        text_[size_++] = '-';
        while (count > 0) text_[size_++] = reversed[--count];
        if (braced) text_[size_++] = '{';
    }
    std::string_view view() const { return {text_, size_}; }

private:
    char text_[6];
    std::size_t size_ = 0;
};

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}


// Written files give each element its own key; a repeat would make walks revisit it.
void throwOnRepeatedKey(std::span<const std::uint32_t> keys, std::string_view collection) {
    // Short lists, the usual case, are compared pair by pair without a sorted copy.
    constexpr std::size_t pairwiseLimit = 16;
    if (keys.size() <= pairwiseLimit) {
        bool repeated = false;
        for (std::size_t i = 1; i < keys.size() && !repeated; ++i)
            repeated = std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) !=
                       keys.begin() + static_cast<std::ptrdiff_t>(i);
        if (!repeated) return;
    }
    std::vector<std::uint32_t> sorted(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return;
    std::unordered_set<std::uint32_t> seen;
    for (const auto key : keys)
        if (!seen.insert(key).second)
            throw morvane::AAFParseError::unsupported("The file lists element " + StorageName::hex(key) +
                                                      " of \"" + std::string(collection) + "\" more than once.");
}

// A collection's index and elements are found in one walk over its object's children while they
// number at most `walkedChildren`. With more, the index is looked up by name, and the elements are
// walked for while the children number at most `walkedChildrenPerKey` per key listed (plus one),
// else looked up by name too: a walk costs no more than the look-ups it replaces, whatever the file.
constexpr std::size_t walkedChildren = 64;
constexpr std::size_t walkedChildrenPerKey = 16;

// Each key's storage "<prefix><hex key>}" looked up by name; `buffer` holds the prefix. Writes
// what it finds to `out`, as many as `keys` at most, and gives the count.
std::size_t elementsByName(const CFBFile& cfb, std::int32_t parent, char* buffer, std::size_t prefixSize,
                           std::span<const std::uint32_t> keys, std::span<std::int32_t> out) {
    std::size_t count = 0;
    char* const key = buffer + prefixSize;
    for (const auto k : keys) {
        const auto end = StorageName::writeElementKey(key, k);
        if (const auto child = cfb.index().child(parent, std::string_view(buffer, end)); child >= 0) out[count++] = child;
    }
    return count;
}

// A collection's children found in one walk over its object's, as look-ups by name find them: the
// first child in list order under the index's name (when one is given), and under each element's,
// "<prefix><hex key>}". Storages' names are the store's, kept for the object; the few other
// children (streams) are read from the directory.
class CollectionChildren {
public:
    CollectionChildren(const CFBFile& cfb, std::span<const std::int32_t> children,
                       std::span<const AAFObjectStore::NamedStorage> storages, std::string_view prefix,
                       std::string_view indexName) {
        // An ASCII name is as many units long as it has bytes: "<prefix>" then 1 to 8 digits and
        // "}", or the index's name, 5 bytes past the prefix.
        const bool ascii = CFBDirectoryRecord::isASCII(prefix);
        const auto& index = cfb.index();
        CFBEntryName decoded;
        std::size_t nextStorage = 0;
        for (const auto c : children) {
            if (nextStorage < storages.size() && storages[nextStorage].index == c) {
                add(storages[nextStorage++].name, c, prefix, indexName);
                continue;
            }
            const auto units = index.nameUnits(c);
            if (ascii && (units < prefix.size() + 2 || units > prefix.size() + 9)) continue;
            add(index.name(c, decoded), c, prefix, indexName);
        }
    }
    CollectionChildren(const CollectionChildren&) = delete;
    CollectionChildren& operator=(const CollectionChildren&) = delete;

    std::int32_t index() const { return index_; }

    // The child of each key that has one, in the keys' order, written to `out` (as many as `keys`
    // at most); gives the count.
    std::size_t elements(std::span<const std::uint32_t> keys, std::span<std::int32_t> out) {
        const std::span<Element> elements(found_ > heldElements ? more_.data() : held_, found_);
        std::size_t count = 0;
        // Few of both are matched pair by pair; more are sorted, the first of equal keys kept first.
        constexpr std::size_t pairwiseLimit = 1024;
        if (keys.size() * elements.size() <= pairwiseLimit) {
            for (const auto k : keys)
                for (const auto& element : elements)
                    if (element.key == k) {
                        out[count++] = element.child;
                        break;
                    }
            return count;
        }
        const auto byKey = [](const Element& a, const Element& b) { return a.key < b.key; };
        std::stable_sort(elements.begin(), elements.end(), byKey);
        for (const auto k : keys) {
            const auto at = std::lower_bound(elements.begin(), elements.end(), Element{k, 0}, byKey);
            if (at != elements.end() && at->key == k) out[count++] = at->child;
        }
        return count;
    }

private:
    struct Element {
        std::uint32_t key;
        std::int32_t child;
    };

    void add(std::string_view name, std::int32_t child, std::string_view prefix, std::string_view indexName) {
        const auto key = StorageName::elementKey(name, prefix);
        if (!key) {
            if (index_ < 0 && !indexName.empty() && name == indexName) index_ = child;
            return;
        }
        if (found_ == heldElements) more_.assign(held_, held_ + heldElements);
        if (found_ >= heldElements) more_.push_back({*key, child});
        else held_[found_] = {*key, child};
        ++found_;
    }

    static constexpr std::size_t heldElements = 64;
    Element held_[heldElements];
    std::vector<Element> more_;
    std::size_t found_ = 0;
    std::int32_t index_ = -1;
};

// A reference's stored name as AAFObject::decodeName reads it: ASCII names, nearly all of them,
// are narrowed on the stack; any other is decoded.
class StoredName {
public:
    explicit StoredName(std::span<const std::uint8_t> value) {
        auto units = value;
        while (units.size() >= 2 && units.size() % 2 == 0 && units[units.size() - 1] == 0 && units[units.size() - 2] == 0)
            units = units.first(units.size() - 2);
        if (units.size() % 2 == 0 && units.size() / 2 <= sizeof ascii_ && narrow(units)) {
            text_ = std::string_view(ascii_, units.size() / 2);
            return;
        }
        decoded_ = AAFObject::decodeName(value);
        if (decoded_) text_ = *decoded_;
    }
    StoredName(const StoredName&) = delete;
    StoredName& operator=(const StoredName&) = delete;

    // Nothing when the value does not decode.
    const std::optional<std::string_view>& text() const { return text_; }

private:
    // Narrows `units` into `ascii_` while each is a character from 1 to 0x7F, four at a time.
    bool narrow(std::span<const std::uint8_t> units) {
        constexpr std::uint64_t high = 0x8000800080008000ULL, ones = 0x0001000100010001ULL;
        std::size_t k = 0;
        for (; 2 * k + 8 <= units.size(); k += 4) {
            const std::uint64_t word = loadU64LE(units.data() + 2 * k);
            // Each unit below 0x80, and none zero: with its top bit set, taking one away clears that
            // bit only from a zero unit.
            if ((word & ~0x007F007F007F007FULL) != 0 || (((word | high) - ones) & high) != high) return false;
            // Bytes u0 u1 u1 u2 u2 u3 u3 0: the first two, then the fifth and sixth.
            const std::uint64_t paired = word | word >> 8;
            storeU32LE(reinterpret_cast<std::uint8_t*>(ascii_ + k),
                       static_cast<std::uint32_t>((paired & 0xFFFF) | (paired >> 16 & 0xFFFF0000)));
        }
        for (; 2 * k < units.size(); ++k) {
            const auto c = units[2 * k];
            if (units[2 * k + 1] != 0 || c == 0 || c >= 0x80) return false;
            ascii_[k] = static_cast<char>(c);
        }
        return true;
    }

    char ascii_[64];
    std::optional<std::string> decoded_;
    std::optional<std::string_view> text_;
};

} // namespace

std::optional<std::string> AAFObject::decodeName(std::span<const std::uint8_t> bytes) {
    while (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[bytes.size() - 1] == 0 && bytes[bytes.size() - 2] == 0)
        bytes = bytes.first(bytes.size() - 2);
    auto text = decodeUTF16LE(bytes);
    if (!text || text->find('\0') == std::string::npos) return text;
    // A NUL inside a name is damage, not text: it shows as U+FFFD, as an unpaired surrogate does.
    std::string shown;
    for (const char c : *text)
        shown += c == '\0' ? std::string_view("\xEF\xBF\xBD") : std::string_view(&c, 1);
    return shown;
}

std::optional<AAFObject> AAFObject::strongRefChild(std::uint16_t pid) const {
    const auto& table = properties();
    if (const auto* record = table.record(pid); record && record->format == storedForm::strongReference) {
        auto named = store_->referenced(dirIndex_, *record);
        if (!named) {
            std::int32_t found[1];
            std::size_t count = 0;
            const StoredName name(table.value(*record));
            if (name.text())
                if (const auto child = store_->cfb().index().child(dirIndex_, *name.text()); child >= 0) found[count++] = child;
            named = store_->keepReferenced(dirIndex_, *record, AAFObjectStore::Indexes(found, count));
        }
        if (!named->empty())
            if (auto object = store_->object(named->front(), store_)) return object;
        // The reference names a storage the file lacks: a damaged file, never read as less.
        auto child = namedChild(pid);
        if (!child) throw morvane::AAFParseError::corruptDirectory();
        return child;
    }
    return namedChild(pid);
}

std::optional<AAFObject> AAFObject::namedChild(std::uint16_t pid) const {
    const auto storages = store_->childStorages(dirIndex_);
    if (storages.empty()) return std::nullopt;
    const PidSuffix suffix(pid, false);
    for (const auto& storage : storages)
        if (endsWith(storage.name, suffix.view())) return store_->object(storage.index, store_);
    return std::nullopt;
}

std::vector<AAFObject> AAFObject::refChildren(std::uint16_t pid) const {
    std::vector<AAFObject> found;
    const auto* record = properties().record(pid);
    if (record && (record->format == storedForm::strongReferenceSet || record->format == storedForm::strongReferenceVector))
        found = collectionElements(*record);
    if (!found.empty()) return found;
    return namedChildren(pid);
}

// The collection's elements in the order of its index stream, each storage found once per store.
std::vector<AAFObject> AAFObject::collectionElements(const PropertyTable::Record& record) const {
    const auto indexes = elementIndexes(record);
    std::vector<AAFObject> out;
    out.reserve(indexes.size());
    for (const auto index : indexes) {
        auto object = store_->object(index, store_);
        if (!object) throw morvane::AAFParseError::corruptDirectory(); // an element without its object
        out.push_back(std::move(*object));
    }
    return out;
}

std::optional<AAFObjectStore::Indexes> AAFObject::loadedElements(std::uint16_t pid) const {
    const auto* record = properties().record(pid);
    if (!record || (record->format != storedForm::strongReferenceSet && record->format != storedForm::strongReferenceVector))
        return std::nullopt;
    const auto indexes = elementIndexes(*record);
    for (const auto index : indexes)
        if (!store_->object(index, store_)) throw morvane::AAFParseError::corruptDirectory();
    if (indexes.empty()) return std::nullopt;
    return indexes;
}

AAFObjectStore::Indexes AAFObject::elementIndexes(const PropertyTable::Record& record) const {
    if (const auto kept = store_->referenced(dirIndex_, record)) return *kept;
    return keepElementIndexes(record);
}

// Reads the collection's index stream and finds each element's storage, in index order. Element
// counts come from the file, so the walk is bounded by the bytes the index holds, never by the
// count. A key listed twice throws `morvane::AAFParseError::unsupported`. Gives the store's kept copy.
AAFObjectStore::Indexes AAFObject::keepElementIndexes(const PropertyTable::Record& record) const {
    const auto keep = [&](AAFObjectStore::Indexes found) { return store_->keepReferenced(dirIndex_, record, found); };
    const bool isSet = record.format == storedForm::strongReferenceSet;
    const StoredName stored(properties().value(record));
    const auto& name = stored.text();
    if (!name) return keep({});
    // Child names hold at most CFBEntryName::capacity bytes, so a longer index name finds none. One
    // buffer on the stack holds the index's name, another each element's.
    constexpr std::string_view indexSuffix = " index";
    if (name->size() + indexSuffix.size() > CFBEntryName::capacity) return keep({});
    char indexText[CFBEntryName::capacity];
    char buffer[CFBEntryName::capacity + StorageName::elementKeyBytes];
    std::copy(indexSuffix.begin(), indexSuffix.end(), std::copy(name->begin(), name->end(), indexText));
    *std::copy(name->begin(), name->end(), buffer) = '{';
    const std::string_view indexName(indexText, name->size() + indexSuffix.size());
    const std::string_view prefix(buffer, name->size() + 1);
    const auto& cfb = store_->cfb();
    const auto children = cfb.index().children(dirIndex_);
    std::optional<CollectionChildren> walked;
    if (children.size() <= walkedChildren) walked.emplace(cfb, children, store_->childStorages(dirIndex_), prefix, indexName);
    const auto indexEntry = walked ? walked->index() : cfb.index().child(dirIndex_, indexName);
    if (indexEntry < 0) return keep({});
    const auto content = cfb.streamContent(indexEntry);
    const auto index = content.bytes();
    if (index.size() < (isSet ? setIndexHeaderSize : indexHeaderSize)) return keep({});

    const std::uint64_t count = loadU32LE(index.data());
    const std::size_t elementSize = isSet ? 8 + std::size_t{index[14]} : 4;
    const std::size_t first = isSet ? setIndexHeaderSize : indexHeaderSize;
    const auto listed = static_cast<std::size_t>(std::min<std::uint64_t>(count, (index.size() - first) / elementSize));
    // Short lists, the usual case, keep their keys on the stack.
    constexpr std::size_t heldKeys = 32;
    std::uint32_t held[heldKeys];
    std::vector<std::uint32_t> longList;
    if (listed > heldKeys) longList.resize(listed);
    const std::span<std::uint32_t> keys(listed > heldKeys ? longList.data() : held, listed);
    for (std::size_t j = 0; j < listed; ++j) keys[j] = loadU32LE(index.data() + first + j * elementSize);
    throwOnRepeatedKey(keys, *name);
    std::int32_t heldFound[heldKeys];
    std::vector<std::int32_t> longFound;
    if (listed > heldKeys) longFound.resize(listed);
    const std::span<std::int32_t> found(listed > heldKeys ? longFound.data() : heldFound, listed);
    std::size_t elements = 0;
    if (walked) elements = walked->elements(keys, found);
    else if (children.size() > walkedChildrenPerKey * (listed + 1))
        elements = elementsByName(cfb, dirIndex_, buffer, prefix.size(), keys, found);
    else elements = CollectionChildren(cfb, children, store_->childStorages(dirIndex_), prefix, {}).elements(keys, found);
    // An index that lists more than it holds, or elements the file lacks: a damaged file.
    if (listed < count || elements < listed) throw morvane::AAFParseError::corruptDirectory();
    return keep(found.first(elements));
}

std::vector<AAFObject> AAFObject::namedChildren(std::uint16_t pid) const {
    const auto storages = store_->childStorages(dirIndex_);
    if (storages.empty()) return {};
    const PidSuffix pattern(pid, true);
    std::vector<std::pair<std::uint64_t, AAFObject>> keyed;
    for (const auto& storage : storages) {
        if (storage.name.find(pattern.view()) == std::string_view::npos) continue;
        if (auto object = store_->object(storage.index, store_))
            keyed.emplace_back(StorageName::braceKey(storage.name), std::move(*object));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AAFObject> out;
    out.reserve(keyed.size());
    for (auto& [key, object] : keyed) out.push_back(std::move(object));
    return out;
}

std::optional<std::int64_t> AAFObject::integer(std::uint16_t pid) const {
    const auto value = properties().view(pid);
    if (!value || value->empty()) return std::nullopt;
    const auto* p = value->data();
    if (value->size() >= 8) return static_cast<std::int64_t>(loadU64LE(p));
    if (value->size() >= 4) return static_cast<std::int64_t>(static_cast<std::int32_t>(loadU32LE(p)));
    if (value->size() >= 2) return static_cast<std::int64_t>(loadU16LE(p));
    return static_cast<std::int64_t>(p[0]);
}

std::optional<AAFObject::Rational> AAFObject::rational(std::uint16_t pid) const {
    const auto value = properties().view(pid);
    if (!value || value->size() < 8) return std::nullopt;
    return Rational{static_cast<std::int32_t>(loadU32LE(value->data())),
                    static_cast<std::int32_t>(loadU32LE(value->data() + 4))};
}

std::optional<std::string> AAFObject::string(std::uint16_t pid) const {
    const auto value = properties().view(pid);
    if (!value || value->empty()) return std::nullopt;
    return decodeName(*value);
}

std::optional<AUID> AAFObject::weakRefAUID(std::uint16_t pid) const {
    constexpr std::size_t keySizeOffset = 4; // referenced-property tag, identification pid
    if (properties().format(pid) != storedForm::weakReference) return std::nullopt;
    const auto value = *properties().view(pid);
    if (value.size() < keySizeOffset + 1 + 16 || value[keySizeOffset] != 16) return std::nullopt;
    return AUID(value.subspan(keySizeOffset + 1, 16));
}

} // namespace morvane
