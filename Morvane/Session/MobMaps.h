#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace morvane {

// A source clip's reference: the mob ID text it names and the slot it plays.
struct ChannelSourceRef {
    std::string mob;
    std::int64_t slot = 0;

    bool operator==(const ChannelSourceRef&) const = default;
};

// Facts about every mob of a file, keyed by mob ID text, gathered once for the track parser: one
// record per mob, so a large file keeps each ID once.
struct MobMaps {
    using Metadata = std::map<std::string, std::string>;
    // Per slot ID, ascending: the first source reference in the slot's segment.
    using ChannelSources = std::vector<std::pair<std::int64_t, ChannelSourceRef>>;

    struct Mob {
        std::string name = "Unknown";        // for mobs without a name
        std::optional<std::int64_t> channels; // only where the file states a count
        Metadata metadata;                    // empty for a mob without keys
        ChannelSources channelSources;
        bool fileMob = false;                 // a mob with an essence descriptor

        // The slot's reference, or nothing.
        const ChannelSourceRef* channelSource(std::int64_t slot) const;
        // Sets the slot's reference, replacing an earlier one.
        void setChannelSource(std::int64_t slot, ChannelSourceRef ref);
        bool operator==(const Mob&) const = default;
    };

    std::unordered_map<std::string, Mob> mobs;

    // The mob's record, or nothing for an ID no mob has.
    const Mob* find(const std::string& id) const {
        const auto found = mobs.find(id);
        return found == mobs.end() ? nullptr : &found->second;
    }
    bool isFileMob(const std::string& id) const {
        const auto* mob = find(id);
        return mob && mob->fileMob;
    }

    bool operator==(const MobMaps&) const = default;
};

} // namespace morvane
