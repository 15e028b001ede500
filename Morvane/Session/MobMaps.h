#pragma once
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

// Facts about every mob of a file, keyed by mob ID bytes, gathered once for the track parser: one
// record per mob, so a large file keeps each ID once. Records, keys and texts live in the maps' own
// memory, released whole with the maps without visiting each record. The records are found through
// one open-addressed table of hashes and record addresses, so a look-up in a file of many mobs
// reads the table and the record it finds, little else.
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

    MobMaps();
    MobMaps(MobMaps&& other) noexcept;
    MobMaps& operator=(MobMaps&& other) noexcept;
    ~MobMaps();

    // The mob's record, made empty on first use.
    Mob& record(ID id);
    // Sets the slot's reference, replacing an earlier one; the ID bytes are copied into the maps.
    void setChannelSource(Mob& mob, std::int64_t slot, ChannelSourceRef ref);
    // Makes room for `count` records.
    void reserve(std::size_t count);

    // The mob's record, or nothing for an ID no mob has.
    const Mob* find(ID id) const;
    bool isFileMob(ID id) const {
        const auto* mob = find(id);
        return mob && mob->fileMob;
    }
    std::size_t size() const;
    // Calls `visit(id, record)` for every mob, in no set order.
    template <typename Visit> void forEach(Visit&& visit) const {
        for (const auto* entry : entries_) visit(entry->id, entry->mob);
    }

private:
    // Made in `memory_` and never destroyed: everything it holds is in `memory_` too.
    struct Entry {
        Entry(ID id, Memory memory) : id(id), mob(memory) {}
        ID id; // its bytes in `memory_`, just before the entry
        Mob mob;
    };
    struct Slot {
        std::uint64_t hash = 0;
        Entry* entry = nullptr; // none: an empty slot
    };

    static std::uint64_t hashOf(ID id);
    // The slot holding `id`, or the empty one where it would go; the table is never full.
    std::size_t slotOf(ID id, std::uint64_t hash) const;
    // Room for `count` records without the table passing half full.
    void growTo(std::size_t count);

    std::unique_ptr<std::pmr::monotonic_buffer_resource> memory_;
    std::vector<Slot> slots_;     // a power of two in size, at most half full; empty before the first record
    std::vector<Entry*> entries_; // in the order they were made
};

} // namespace morvane
