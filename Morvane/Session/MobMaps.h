#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

namespace morvane {

// A source clip's reference: the mob ID text it names and the slot it plays.
struct ChannelSourceRef {
    std::string mob;
    std::int64_t slot = 0;

    bool operator==(const ChannelSourceRef&) const = default;
};

// Facts about every mob of a file, keyed by mob ID text, gathered once for the track parser.
struct MobMaps {
    using Metadata = std::map<std::string, std::string>;

    std::unordered_map<std::string, std::string> names;      // "Unknown" for mobs without a name
    std::unordered_map<std::string, std::int64_t> channels;  // only where the file states a count
    std::unordered_map<std::string, Metadata> metadata;      // only mobs with at least one key
    // Per mob and slot ID: the first source reference in the slot's segment.
    std::unordered_map<std::string, std::map<std::int64_t, ChannelSourceRef>> channelSources;
    std::set<std::string> fileMobs;                          // mobs with an essence descriptor

    bool operator==(const MobMaps&) const = default;
};

} // namespace morvane
