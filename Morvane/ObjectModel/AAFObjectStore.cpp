#include "Morvane/ObjectModel/AAFObjectStore.h"

#include "Morvane/Models/AAFParseError.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace morvane {

namespace {
// The arena's first block; later ones grow from it.
constexpr std::size_t firstArenaBlock = 64 * 1024;
} // namespace

std::shared_ptr<AAFObjectStore> AAFObjectStore::make(std::shared_ptr<const CFBFile> cfb) {
    return std::shared_ptr<AAFObjectStore>(new AAFObjectStore(std::move(cfb)));
}

const AAFObjectStore::Payload& AAFObjectStore::emptyPayload() {
    static const Payload none;
    return none;
}

AAFObjectStore::AAFObjectStore(std::shared_ptr<const CFBFile> cfb)
    : cfb_(std::move(cfb)), arena_(firstArenaBlock),
      cache_(std::make_unique<Loaded*[]>(cfb_->entries().size())), entries_(cfb_->entries().size()),
      visitBudget_(std::max<std::uint64_t>(minimumVisits, visitsPerEntry * cfb_->entries().size())) {
    // The arena never runs destructors.
    static_assert(std::is_trivially_destructible_v<Loaded>);
}

void AAFObjectStore::throwPastBudget() const {
    throw morvane::AAFParseError::unsupported("The file's object graph needs more than " +
                                              std::to_string(visitBudget_) + " object visits (the limit is " +
                                              std::to_string(visitsPerEntry) + " per directory entry).");
}

std::optional<AAFObject> AAFObjectStore::object(std::int64_t atDirIndex) {
    return object(atDirIndex, shared_from_this());
}

AAFObjectStore::Loaded* AAFObjectStore::read(std::size_t at) {
    auto* loaded = load(static_cast<std::int32_t>(at));
    cache_[at] = loaded ? loaded : noObject();
    return cache_[at];
}

std::optional<AAFObject> AAFObjectStore::visited(std::int64_t atDirIndex,
                                                 const std::shared_ptr<AAFObjectStore>& self) const {
    if (atDirIndex < 0 || static_cast<std::uint64_t>(atDirIndex) >= entries_) return std::nullopt;
    const auto* object = loaded(static_cast<std::int32_t>(atDirIndex));
    if (!object) return std::nullopt;
    return AAFObject(self, static_cast<std::int32_t>(atDirIndex), object->payload);
}

AAFObjectStore::Loaded AAFObjectStore::noObject_;

AAFObjectStore::Loaded* AAFObjectStore::loaded(std::int32_t dirIndex) const {
    if (dirIndex < 0 || static_cast<std::size_t>(dirIndex) >= entries_) return nullptr;
    auto* object = cache_[static_cast<std::size_t>(dirIndex)];
    return object == noObject() ? nullptr : object;
}

std::optional<std::size_t> AAFObjectStore::positionOf(const Loaded& object, const PropertyTable::Record* record) {
    const auto records = object.payload.properties.records();
    const std::less<const PropertyTable::Record*> before;
    if (!record || before(record, records.data()) || !before(record, records.data() + records.size())) return std::nullopt;
    return static_cast<std::size_t>(record - records.data());
}

std::optional<AAFObjectStore::Indexes> AAFObjectStore::referenced(std::int32_t dirIndex, std::uint16_t pid) const {
    const auto* object = loaded(dirIndex);
    const auto* record = object ? object->payload.properties.record(pid) : nullptr;
    if (!record) return std::nullopt;
    return referenced(dirIndex, *record);
}

std::optional<AAFObjectStore::Indexes> AAFObjectStore::referenced(std::int32_t dirIndex,
                                                                  const PropertyTable::Record& record) const {
    const auto* object = loaded(dirIndex);
    if (!object || !object->references) return std::nullopt;
    const auto at = positionOf(*object, &record);
    if (!at) return std::nullopt;
    for (const auto* reference = object->references; reference; reference = reference->next)
        if (reference->record == *at) return Indexes(reference->indexes, reference->count);
    return std::nullopt;
}

AAFObjectStore::Indexes AAFObjectStore::keepReferenced(std::int32_t dirIndex, std::uint16_t pid, Indexes found) {
    const auto* object = loaded(dirIndex);
    const auto* record = object ? object->payload.properties.record(pid) : nullptr;
    if (!record) return copyOf(found);
    return keepReferenced(dirIndex, *record, found);
}

AAFObjectStore::Indexes AAFObjectStore::copyOf(Indexes found) {
    auto* indexes = allocate<std::int32_t>(found.size());
    if (!found.empty()) std::memcpy(indexes, found.data(), found.size_bytes());
    return {indexes, found.size()};
}

AAFObjectStore::Indexes AAFObjectStore::keepReferenced(std::int32_t dirIndex, const PropertyTable::Record& record,
                                                       Indexes found) {
    const auto kept = copyOf(found);
    auto* object = loaded(dirIndex);
    const auto at = object ? positionOf(*object, &record) : std::nullopt;
    if (!at) return kept;
    object->references = new (allocate<Reference>(1)) Reference{
        object->references, static_cast<std::uint32_t>(*at), static_cast<std::uint32_t>(kept.size()), kept.data()};
    return kept;
}

std::span<const AAFObjectStore::NamedStorage> AAFObjectStore::childStorages(std::int32_t dirIndex) {
    auto* object = loaded(dirIndex);
    if (!object) return readChildStorages(dirIndex);
    if (!object->storagesRead) {
        object->storages = readChildStorages(dirIndex);
        object->storagesRead = true;
    }
    return object->storages;
}

// ASCII names are the index's own, which lives as long as the file; others are kept in the arena
// beside the list.
std::span<const AAFObjectStore::NamedStorage> AAFObjectStore::readChildStorages(std::int32_t dirIndex) {
    const auto children = cfb_->index().children(dirIndex);
    std::size_t count = 0;
    for (const auto c : children)
        if (cfb_->entryType(c) == CFBDirectoryEntry::EntryType::storage) ++count;
    if (count == 0) return {};
    auto* list = allocate<NamedStorage>(count);
    std::size_t at = 0;
    CFBEntryName decoded;
    for (const auto c : children) {
        if (cfb_->entryType(c) != CFBDirectoryEntry::EntryType::storage) continue;
        auto name = cfb_->index().name(c, decoded);
        if (name.data() == decoded.view().data()) {
            auto* text = allocate<char>(name.size());
            if (!name.empty()) std::memcpy(text, name.data(), name.size());
            name = {text, name.size()};
        }
        new (list + at++) NamedStorage{c, name};
    }
    return {list, count};
}

AAFObjectStore::Loaded* AAFObjectStore::load(std::int32_t dirIndex) {
    static const CFBDirectoryRecord::Sought propertiesStream("properties");
    const auto properties = cfb_->index().child(dirIndex, propertiesStream);
    if (properties < 0) return nullptr;
    const auto& entries = cfb_->entries();
    auto* object = new (allocate<Loaded>(1)) Loaded{};
    // A malformed stream, or one past the file's end, is a damaged file: it throws. Values are
    // read in place when the stream lies in the file's bytes, which the store keeps.
    const auto stream = cfb_->streamContent(properties);
    auto table = stream.inPlace() ? PropertyTable::parseInPlace(stream.bytes(), arena_)
                                  : PropertyTable::parse(stream.bytes(), arena_);
    if (!table) throw morvane::AAFParseError::corruptDirectory();
    object->payload.properties = *table;
    if (dirIndex >= 0 && static_cast<std::size_t>(dirIndex) < entries.size())
        object->payload.classID = AUID(std::span<const std::uint8_t>(cfb_->entryClassID(dirIndex)));
    return object;
}

} // namespace morvane
