#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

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
// memory, released whole with the maps without visiting each record.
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
        if (!mobs_) return;
        for (const auto& [key, mob] : *mobs_) visit(bytes(key), mob);
    }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Index = std::pmr::unordered_map<std::pmr::string, Mob, KeyHash, std::equal_to<>>;

    static std::string_view key(ID id) { return {reinterpret_cast<const char*>(id.data()), id.size()}; }
    static ID bytes(std::string_view key) { return {reinterpret_cast<const std::uint8_t*>(key.data()), key.size()}; }

    std::unique_ptr<std::pmr::monotonic_buffer_resource> memory_;
    // Made in `memory_` and never destroyed: everything it holds is in `memory_` too.
    Index* mobs_ = nullptr;
};

} // namespace morvane
