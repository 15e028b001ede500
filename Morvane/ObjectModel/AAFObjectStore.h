#pragma once
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/ObjectModel/AUID.h"
#include "Morvane/ObjectModel/PropertyTable.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace morvane {

class AAFObject;

// The objects of one opened container: each storage's class id and property table, parsed once
// and cached by directory index (a storage without "properties" is cached as no object).
// Used by one thread at a time; the cache has no lock.
class AAFObjectStore : public std::enable_shared_from_this<AAFObjectStore> {
public:
    struct Payload {
        AUID classID;
        PropertyTable properties;
    };

    static std::shared_ptr<AAFObjectStore> make(std::shared_ptr<const CFBFile> cfb);

    const CFBFile& cfb() const { return *cfb_; }
    const std::shared_ptr<const CFBFile>& sharedCFB() const { return cfb_; }

    // The object whose storage is directory entry `dirIndex`, or nothing when that storage has no
    // "properties" stream.
    std::optional<AAFObject> object(std::int64_t atDirIndex);

private:
    explicit AAFObjectStore(std::shared_ptr<const CFBFile> cfb) : cfb_(std::move(cfb)) {}
    std::shared_ptr<const Payload> load(std::int32_t dirIndex) const;

    std::shared_ptr<const CFBFile> cfb_;
    std::unordered_map<std::int32_t, std::shared_ptr<const Payload>> cache_;
};

} // namespace morvane
