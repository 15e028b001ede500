#pragma once
#include "Morvane/ObjectModel/AAFObject.h"
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

// A source clip's reference: the mob ID bytes it names and the slot it plays. The bytes are a view:
// into the file's objects as read, into the mob maps' memory once kept there.
struct ChannelSourceRef {
    std::span<const std::uint8_t> mob;
    std::int64_t slot = 0;

    bool operator==(const ChannelSourceRef& other) const;
};

// Facts about every mob of a file, keyed by mob ID bytes, for the track parser: one record per mob
// ID, so a large file keeps each ID once. A record's facts are gathered from the mobs of its ID, in
// their order: all of them when the maps are made, or each when it is first found, so that mobs no
// clip reaches are never read beyond their ID. A find can then read the file's objects, and so throw
// as they do; the maps serve one thread at a time. Records, keys and texts live in the maps' own
// memory, released whole with the maps without visiting each record. The records are found through
// one open-addressed table of hashes and record addresses, so a look-up in a file of many mobs reads
// the table and the record it finds, little else.
class MobMaps {
public:
    using ID = std::span<const std::uint8_t>;
    using Memory = std::pmr::polymorphic_allocator<>;
    using Metadata = std::pmr::map<std::pmr::string, std::pmr::string, std::less<>>;
    // Per slot ID, ascending: the first source reference in the slot's segment.
    using ChannelSources = std::pmr::vector<std::pair<std::int64_t, ChannelSourceRef>>;

    struct Mob {
        using allocator_type = Memory;
        explicit Mob(allocator_type memory) : name("Unknown", memory), metadata(memory), channelSources(memory) {}

        std::pmr::string name;                // "Unknown" for mobs without a name
        std::optional<std::int64_t> channels; // only where the file states a count
        Metadata metadata;                    // empty for a mob without keys
        ChannelSources channelSources;
        bool fileMob = false;                 // a mob with an essence descriptor

        // The slot's reference, or nothing.
        const ChannelSourceRef* channelSource(std::int64_t slot) const;
    };

    // No mobs.
    MobMaps();
    // When records are gathered: at once, or each on its first find.
    enum class Gathering { now, whenFound };
    // `mobs`, in the file's storage order; a mob without an ID has no record.
    MobMaps(std::span<const AAFObject> mobs, Gathering gathering);
    MobMaps(MobMaps&& other) noexcept;
    MobMaps& operator=(MobMaps&& other) noexcept;
    ~MobMaps();

    // The record of `id`, made empty on first use, for maps put together by hand.
    Mob& record(ID id) { return listed(id).mob; }
    // Sets the slot's reference, replacing an earlier one; the ID bytes are copied into the maps.
    void setChannelSource(Mob& mob, std::int64_t slot, ChannelSourceRef ref) const;

    // The mob's record, gathered on the first find; nothing for an ID no mob has.
    const Mob* find(ID id) const;
    bool isFileMob(ID id) const {
        const auto* mob = find(id);
        return mob && mob->fileMob;
    }
    // The first source clip reference under a segment (components, inputs, then the selected
    // segment); null mob IDs are no reference. Gives up below depth 31. The reference views the
    // segment's own ID bytes.
    static std::optional<ChannelSourceRef> firstSourceReference(const AAFObject& segment, int depth);

    // The number of records.
    std::size_t size() const;
    // Calls `visit(id, record)` for every record, each gathered first, in no set order.
    template <typename Visit> void forEach(Visit&& visit) const {
        for (auto* entry : entries_) {
            gather(*entry);
            visit(entry->id, entry->mob);
        }
    }

private:
    // Made in `memory_` and never destroyed: everything it holds is in `memory_` too.
    struct Entry {
        Entry(ID id, Memory memory) : id(id), mob(memory) {}
        ID id; // its bytes in `memory_`, just before the entry
        Mob mob;
        // The first and last of its mobs in `mobs_`, chained by `nextOfID_`; none once gathered
        // (or when gathered at once).
        std::int32_t first = -1;
        std::int32_t last = -1;
    };
    struct Slot {
        std::uint64_t hash = 0;
        Entry* entry = nullptr; // none: an empty slot
    };

    // The record of `id`, made empty on first use.
    Entry& listed(ID id);
    // Reads the entry's mobs into its record, once; not a change a caller sees.
    void gather(Entry& entry) const;
    // The facts of one mob, added to its record.
    void add(const AAFObject& mob, Mob& record) const;
    void addChannelSources(const AAFObject& mob, Mob& record) const;

    static std::uint64_t hashOf(ID id);
    // The slot holding `id`, or the empty one where it would go; the table is never full.
    std::size_t slotOf(ID id, std::uint64_t hash) const;
    // Room for `count` records without the table passing half full.
    void growTo(std::size_t count);

    std::unique_ptr<std::pmr::monotonic_buffer_resource> memory_;
    std::vector<Slot> slots_;     // a power of two in size, at most half full; empty before the first record
    std::vector<Entry*> entries_; // in the order they were made
    std::vector<AAFObject> mobs_;        // the file's mobs, for records gathered when found
    std::vector<std::int32_t> nextOfID_; // per mob, the next mob of its ID, or -1
};

} // namespace morvane
