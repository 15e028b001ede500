#include "Morvane/ObjectModel/AAFObjectStore.h"

#include "Morvane/Models/AAFParseError.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include <algorithm>
#include <string>

namespace morvane {

std::shared_ptr<AAFObjectStore> AAFObjectStore::make(std::shared_ptr<const CFBFile> cfb) {
    return std::shared_ptr<AAFObjectStore>(new AAFObjectStore(std::move(cfb)));
}

AAFObjectStore::AAFObjectStore(std::shared_ptr<const CFBFile> cfb)
    : cfb_(std::move(cfb)),
      cache_(cfb_->entries().size()), loaded_(cfb_->entries().size(), false),
      visitBudget_(std::max<std::uint64_t>(minimumVisits, visitsPerEntry * cfb_->entries().size())) {}

void AAFObjectStore::countVisit() {
    if (++visits_ <= visitBudget_) return;
    throw morvane::AAFParseError::unsupported("The file's object graph needs more than " +
                                              std::to_string(visitBudget_) + " object visits (the limit is " +
                                              std::to_string(visitsPerEntry) + " per directory entry).");
}

std::optional<AAFObject> AAFObjectStore::object(std::int64_t atDirIndex) {
    countVisit();
    if (atDirIndex < 0 || static_cast<std::uint64_t>(atDirIndex) >= cache_.size()) return std::nullopt;
    const auto dirIndex = static_cast<std::int32_t>(atDirIndex);
    auto& payload = cache_[static_cast<std::size_t>(dirIndex)];
    if (!loaded_[static_cast<std::size_t>(dirIndex)]) {
        payload = load(dirIndex);
        loaded_[static_cast<std::size_t>(dirIndex)] = true;
    }
    if (!payload) return std::nullopt;
    return AAFObject(shared_from_this(), dirIndex, payload);
}

const AAFObjectStore::Indexes* AAFObjectStore::referenced(std::int32_t dirIndex, std::uint16_t pid,
                                                          std::uint8_t kind) const {
    const auto found = referenced_.find(referenceKey(dirIndex, pid, kind));
    return found == referenced_.end() ? nullptr : &found->second;
}

const AAFObjectStore::Indexes& AAFObjectStore::keepReferenced(std::int32_t dirIndex, std::uint16_t pid,
                                                              std::uint8_t kind, Indexes found) {
    return referenced_.insert_or_assign(referenceKey(dirIndex, pid, kind), std::move(found)).first->second;
}

std::shared_ptr<const AAFObjectStore::Payload> AAFObjectStore::load(std::int32_t dirIndex) const {
    const auto properties = cfb_->child(dirIndex, "properties");
    if (!properties) return nullptr;
    auto payload = std::make_shared<Payload>();
    // An unreadable or malformed stream leaves an object without properties.
    try {
        if (auto table = PropertyTable::parse(cfb_->streamBytes(*properties->entry)))
            payload->properties = std::move(*table);
    } catch (const morvane::AAFParseError&) {
    }
    const auto& entries = cfb_->entries();
    if (dirIndex >= 0 && static_cast<std::size_t>(dirIndex) < entries.size())
        payload->classID = AUID(std::span<const std::uint8_t>(entries[static_cast<std::size_t>(dirIndex)].classID));
    return payload;
}

} // namespace morvane
