#pragma once
#include "Morvane/ObjectModel/AAFObjectStore.h"
#include "Morvane/ObjectModel/AUID.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvane {

// One AAF object: a storage of the container with its class id and property table. A missing or
// malformed value gives nothing, and so does a reference or collection the object does not hold.
// Two things no written file has end the read with `morvane::AAFParseError::unsupported`: a collection that
// lists one element key twice, and a walk beyond the store's visit budget. A reference or a
// collection's index that names storages the file lacks, and a properties stream that does not
// parse, end it with `corruptDirectory`: the file is damaged, and is never read as less than it holds.
class AAFObject {
public:
    struct Rational {
        std::int64_t num = 0;
        std::int64_t den = 0;
        bool operator==(const Rational&) const = default;
    };

    // `payload` is the store's (or `AAFObjectStore::emptyPayload()`), kept alive by the store.
    AAFObject(std::shared_ptr<AAFObjectStore> store, std::int32_t dirIndex, const AAFObjectStore::Payload& payload)
        : store_(std::move(store)), dirIndex_(dirIndex), payload_(&payload) {}

    const std::shared_ptr<AAFObjectStore>& store() const { return store_; }
    std::int32_t dirIndex() const { return dirIndex_; }
    const AAFObjectStore::Payload& payload() const { return *payload_; }
    const AUID& classID() const { return payload_->classID; }
    const PropertyTable& properties() const { return payload_->properties; }
    bool has(std::uint16_t pid) const { return payload_->properties.has(pid); }

    // References to child objects.
    std::optional<AAFObject> strongRefChild(std::uint16_t pid) const;
    std::vector<AAFObject> refChildren(std::uint16_t pid) const;
    // Calls `visit` with each child refChildren(pid) gives, in its order, without gathering them;
    // the children are loaded (and counted against the visit budget) first, as refChildren does.
    template <typename Visit> void forEachRefChild(std::uint16_t pid, Visit&& visit) const {
        if (const auto elements = loadedElements(pid)) {
            for (const auto index : *elements)
                if (const auto child = store_->visited(index, store_)) visit(*child);
            return;
        }
        for (const auto& child : namedChildren(pid)) visit(child);
    }

    // Values.
    std::optional<std::int64_t> integer(std::uint16_t pid) const;
    std::optional<Rational> rational(std::uint16_t pid) const;
    std::optional<std::string> string(std::uint16_t pid) const;
    std::optional<AUID> weakRefAUID(std::uint16_t pid) const;

    // UTF-16LE bytes with trailing NUL units dropped, as UTF-8, a NUL unit inside as U+FFFD; nothing
    // when they do not decode.
    static std::optional<std::string> decodeName(std::span<const std::uint8_t> bytes);

private:
    std::vector<AAFObject> collectionElements(const PropertyTable::Record& record) const;
    // The indexes of a collection's elements, each loaded; nothing when the property is no
    // collection or none of them is an object.
    std::optional<AAFObjectStore::Indexes> loadedElements(std::uint16_t pid) const;
    AAFObjectStore::Indexes elementIndexes(const PropertyTable::Record& record) const;
    AAFObjectStore::Indexes keepElementIndexes(const PropertyTable::Record& record) const;
    std::optional<AAFObject> namedChild(std::uint16_t pid) const;
    std::vector<AAFObject> namedChildren(std::uint16_t pid) const;

    std::shared_ptr<AAFObjectStore> store_;
    std::int32_t dirIndex_ = 0;
    const AAFObjectStore::Payload* payload_ = nullptr;
};

inline std::optional<AAFObject> AAFObjectStore::object(std::int64_t atDirIndex, const std::shared_ptr<AAFObjectStore>& self) {
    countVisit();
    if (atDirIndex < 0 || static_cast<std::uint64_t>(atDirIndex) >= entries_) return std::nullopt;
    const auto at = static_cast<std::size_t>(atDirIndex);
    const auto* found = cache_[at] ? cache_[at] : read(at);
    if (found == noObject()) return std::nullopt;
    return AAFObject(self, static_cast<std::int32_t>(at), found->payload);
}

} // namespace morvane
