#pragma once
// The channels of one multichannel recording placed side by side on several audio tracks: same
// source media, same timeline start, same length, one track and one source channel each.
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kadro {

class TakeBlocks {
public:
    struct Member {
        EntityID<Clip> clipID;
        EntityID<Track> trackID;
        std::int64_t channel = 0; // the clip's source channel

        bool operator==(const Member&) const = default;
    };

    // At least two members, ascending channels, no channel or track twice.
    struct Block {
        std::vector<Member> members;

        std::vector<EntityID<Clip>> clipIDs() const;
        bool operator==(const Block&) const = default;
    };

    // Blocks in the order their key is first met, tracks in order and placements as stored.
    static std::vector<Block> blocks(const std::vector<Track>& in, const std::unordered_map<EntityID<Clip>, Clip>& clips);
    // Each member clip to its block's index; a clip in two blocks maps to the later one.
    static std::unordered_map<EntityID<Clip>, std::size_t> blockIndex(const std::vector<Block>& of);
};

} // namespace kadro
