#pragma once
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/ObjectModel/AUID.h"
#include "Morvane/ObjectModel/PropertyTable.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace morvane {

class AAFObject;

// The objects of one opened container: each storage's class id and property table, parsed once
// and cached by directory index (a storage without "properties" is cached as no object).
// Used by one thread at a time; the cache has no lock.
//
// Every look-up counts against a visit budget for the whole life of the store (every walk of one
// opened file): a hostile graph that reaches the same objects again and again (collections that
// list one element many times or share one index between properties) would otherwise cost work
// exponential in its depth. Running out throws `AAFParseError::unsupported` naming the limit.
class AAFObjectStore : public std::enable_shared_from_this<AAFObjectStore> {
public:
    struct Payload {
        AUID classID;
        PropertyTable properties;
    };

    // Look-ups allowed per directory entry, and in all whatever the entry count.
    static constexpr std::uint64_t visitsPerEntry = 256;
    static constexpr std::uint64_t minimumVisits = 1u << 16;

    static std::shared_ptr<AAFObjectStore> make(std::shared_ptr<const CFBFile> cfb);

    const CFBFile& cfb() const { return *cfb_; }
    const std::shared_ptr<const CFBFile>& sharedCFB() const { return cfb_; }

    // The object whose storage is directory entry `dirIndex`, or nothing when that storage has no
    // "properties" stream.
    std::optional<AAFObject> object(std::int64_t atDirIndex);

    // The directory indexes of what property `pid` of the object at `dirIndex` refers to, kept once
    // found; `kind` tells apart look-ups of one property in other forms. Nothing when not kept yet.
    using Indexes = std::vector<std::int32_t>;
    const Indexes* referenced(std::int32_t dirIndex, std::uint16_t pid, std::uint8_t kind) const;
    const Indexes& keepReferenced(std::int32_t dirIndex, std::uint16_t pid, std::uint8_t kind, Indexes found);

    std::uint64_t visitBudget() const { return visitBudget_; }
    std::uint64_t visits() const { return visits_; }

private:
    explicit AAFObjectStore(std::shared_ptr<const CFBFile> cfb);
    std::shared_ptr<const Payload> load(std::int32_t dirIndex) const;
    void countVisit();
    static std::uint64_t referenceKey(std::int32_t dirIndex, std::uint16_t pid, std::uint8_t kind) {
        return (std::uint64_t(std::uint32_t(dirIndex)) << 24) | (std::uint64_t(pid) << 8) | kind;
    }

    std::shared_ptr<const CFBFile> cfb_;
    // By directory index; `loaded_` tells a storage without properties from one not yet read.
    std::vector<std::shared_ptr<const Payload>> cache_;
    std::vector<bool> loaded_;
    std::unordered_map<std::uint64_t, Indexes> referenced_;
    std::uint64_t visitBudget_ = 0;
    std::uint64_t visits_ = 0;
};

} // namespace morvane
