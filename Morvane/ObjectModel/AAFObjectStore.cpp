#include "Morvane/ObjectModel/AAFObjectStore.h"

#include "KadroShared/Core/AAF/AAFParseError.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include <algorithm>
#include <limits>
#include <string>

namespace morvane {

std::shared_ptr<AAFObjectStore> AAFObjectStore::make(std::shared_ptr<const CFBFile> cfb) {
    return std::shared_ptr<AAFObjectStore>(new AAFObjectStore(std::move(cfb)));
}

AAFObjectStore::AAFObjectStore(std::shared_ptr<const CFBFile> cfb)
    : cfb_(std::move(cfb)),
      visitBudget_(std::max<std::uint64_t>(minimumVisits, visitsPerEntry * cfb_->entries().size())) {}

void AAFObjectStore::countVisit() {
    if (++visits_ <= visitBudget_) return;
    throw kadro::AAFParseError::unsupported("The file's object graph needs more than " + std::to_string(visitBudget_) +
                                     " object visits (the limit is " + std::to_string(visitsPerEntry) +
                                     " per directory entry).");
}

std::optional<AAFObject> AAFObjectStore::object(std::int64_t atDirIndex) {
    countVisit();
    if (atDirIndex < std::numeric_limits<std::int32_t>::min() || atDirIndex > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    const auto dirIndex = static_cast<std::int32_t>(atDirIndex);
    auto it = cache_.find(dirIndex);
    if (it == cache_.end()) it = cache_.emplace(dirIndex, load(dirIndex)).first;
    if (!it->second) return std::nullopt;
    return AAFObject(shared_from_this(), dirIndex, it->second);
}

std::shared_ptr<const AAFObjectStore::Payload> AAFObjectStore::load(std::int32_t dirIndex) const {
    const auto properties = cfb_->child(dirIndex, "properties");
    if (!properties) return nullptr;
    auto payload = std::make_shared<Payload>();
    // An unreadable or malformed stream leaves an object without properties.
    try {
        if (auto table = PropertyTable::parse(cfb_->streamBytes(*properties->entry)))
            payload->properties = std::move(*table);
    } catch (const kadro::AAFParseError&) {
    }
    const auto& entries = cfb_->entries();
    if (dirIndex >= 0 && static_cast<std::size_t>(dirIndex) < entries.size())
        payload->classID = AUID(std::span<const std::uint8_t>(entries[static_cast<std::size_t>(dirIndex)].classID));
    return payload;
}

} // namespace morvane
