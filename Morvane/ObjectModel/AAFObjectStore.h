#pragma once
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/ObjectModel/AUID.h"
#include "Morvane/ObjectModel/PropertyTable.h"
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

class AAFObject;

// The objects of one opened container: each storage's class id and property table, parsed once
// and cached by directory index (a storage without "properties" is cached as no object). The
// objects, their properties and the references found from them live in the store's arena, which
// is released whole with the store; property values are read in place from the file's bytes
// where the source holds them, which the store keeps too. Used by one thread at a time; the cache
// has no lock.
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
    // The payload of an object without properties.
    static const Payload& emptyPayload();

    const CFBFile& cfb() const { return *cfb_; }
    const std::shared_ptr<const CFBFile>& sharedCFB() const { return cfb_; }

    // The object whose storage is directory entry `dirIndex`, or nothing when that storage has no
    // "properties" stream.
    std::optional<AAFObject> object(std::int64_t atDirIndex);
    // The same, the object holding the store through `self`, a pointer to this store that the
    // caller holds already. Inline, in AAFObject.h.
    inline std::optional<AAFObject> object(std::int64_t atDirIndex, const std::shared_ptr<AAFObjectStore>& self);

    // The directory indexes of what property `pid` of the object at `dirIndex` refers to, kept once
    // found; the property's stored form tells how it refers. Nothing when not kept yet.
    using Indexes = std::span<const std::int32_t>;
    std::optional<Indexes> referenced(std::int32_t dirIndex, std::uint16_t pid) const;
    // Keeps `found` for the property and gives the kept copy; for an object or property the
    // store does not hold, the copy is given without being kept.
    Indexes keepReferenced(std::int32_t dirIndex, std::uint16_t pid, Indexes found);
    // The same for the property's winning `record`, from the table of the object at `dirIndex`.
    std::optional<Indexes> referenced(std::int32_t dirIndex, const PropertyTable::Record& record) const;
    Indexes keepReferenced(std::int32_t dirIndex, const PropertyTable::Record& record, Indexes found);

    // The child storages of the entry at `dirIndex`, with their names, in the directory's list
    // order; read once for a loaded object, and kept.
    struct NamedStorage {
        std::int32_t index;
        std::string_view name;
    };
    std::span<const NamedStorage> childStorages(std::int32_t dirIndex);

    std::uint64_t visitBudget() const { return visitBudget_; }
    std::uint64_t visits() const { return visits_; }

private:
    friend class AAFObject;

    // The object at `dirIndex` as object() gave it, counting no visit: for a walk that has just
    // visited it.
    std::optional<AAFObject> visited(std::int64_t atDirIndex, const std::shared_ptr<AAFObjectStore>& self) const;

    // What one record refers to, once found: a list per object, newest first. Only the properties
    // callers ask for are kept, a few per object whatever the file holds.
    struct Reference {
        const Reference* next = nullptr;
        std::uint32_t record = 0; // position in the object's table
        std::uint32_t count = 0;
        const std::int32_t* indexes = nullptr;
    };
    // A loaded object: its payload, the references kept from it and its child storages once asked for.
    struct Loaded {
        Payload payload;
        const Reference* references = nullptr;
        std::span<const NamedStorage> storages;
        bool storagesRead = false;
    };

    explicit AAFObjectStore(std::shared_ptr<const CFBFile> cfb);
    Loaded* load(std::int32_t dirIndex);
    std::span<const NamedStorage> readChildStorages(std::int32_t dirIndex);
    void countVisit() {
        if (++visits_ > visitBudget_) throwPastBudget();
    }
    [[noreturn]] void throwPastBudget() const;
    // The entry at `at`, below the entry count, read and kept: the loaded object or noObject().
    Loaded* read(std::size_t at);
    // The loaded object at `dirIndex`, or null.
    Loaded* loaded(std::int32_t dirIndex) const;
    // The position of `record` in the object's table, or nothing when it is not one of its records.
    static std::optional<std::size_t> positionOf(const Loaded& object, const PropertyTable::Record* record);
    // `found` copied into the arena.
    Indexes copyOf(Indexes found);
    template <typename T> T* allocate(std::size_t count) {
        return static_cast<T*>(arena_.allocate(sizeof(T) * count, alignof(T)));
    }

    std::shared_ptr<const CFBFile> cfb_;
    std::pmr::monotonic_buffer_resource arena_;
    // By directory index: null until read, `noObject()` for a storage without properties. Zeroed
    // at once, as the directory of a large file has many entries.
    static Loaded* noObject() { return &noObject_; }
    static Loaded noObject_;
    std::unique_ptr<Loaded*[]> cache_;
    std::size_t entries_ = 0;
    std::uint64_t visitBudget_ = 0;
    std::uint64_t visits_ = 0;
};

} // namespace morvane
