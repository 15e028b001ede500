/*
 * Groups placements that share source mob, timeline start and length into blocks, one block per
 * such key. Placements are gathered in a hash map while a separate list remembers the order in
 * which keys were first met, which keeps the result independent of hashing. Groups with a single
 * member are dropped.
 */
#include "KadroApp/Classification/TakeBlocks.h"

#include "KadroShared/Models/Project/Hashing.h"

#include <algorithm>
#include <string>

namespace kadro {
namespace {

// The start comes from the placement and the length from the clip, so the same recording placed at
// two times gives two keys.
struct Key {
    std::string mobID;
    std::int64_t startSample = 0;
    std::int64_t durationSamples = 0;

    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept { return hashValues(k.mobID, k.startSample, k.durationSamples); }
};

} // namespace

std::vector<EntityID<Clip>> TakeBlocks::Block::clipIDs() const {
    std::vector<EntityID<Clip>> out;
    out.reserve(members.size());
    for (const auto& m : members) out.push_back(m.clipID);
    return out;
}

std::vector<TakeBlocks::Block> TakeBlocks::blocks(const std::vector<Track>& in,
                                                  const std::unordered_map<EntityID<Clip>, Clip>& clips) {
    std::unordered_map<Key, std::vector<Member>, KeyHash> gathered;
    std::vector<Key> firstSeen;
    for (const auto& track : in) {
        if (track.mediaType != MediaType::audio) continue;
        for (const auto& placed : track.clips) {
            auto it = clips.find(placed.clipID);
            if (it == clips.end()) continue;
            const Clip& clip = it->second;
            // Without a mob or a channel there is no telling which channel of which recording this
            // is, so the placement joins no block.
            if (!clip.sourceMobID || !clip.sourceChannel) continue;
            Key key{*clip.sourceMobID, placed.startSample, clip.durationSamples};
            auto& members = gathered[key];
            // The first placement to claim a channel or a track keeps it. A later one is left out
            // of the block and does not start another.
            bool taken = std::any_of(members.begin(), members.end(), [&](const Member& m) {
                return m.channel == *clip.sourceChannel || m.trackID == track.id;
            });
            if (taken) continue;
            // Has to come before the push: an empty group is what marks the key as new.
            if (members.empty()) firstSeen.push_back(key);
            members.push_back(Member{placed.clipID, track.id, *clip.sourceChannel});
        }
    }
    std::vector<Block> out;
    for (const auto& key : firstSeen) {
        auto members = gathered[key];
        if (members.size() < 2) continue;
        // Tracks may hold the channels in any order; channels 3 and 1 come out as 1, 3. No channel
        // repeats within a block, so the order is fully determined.
        std::stable_sort(members.begin(), members.end(),
                         [](const Member& a, const Member& b) { return a.channel < b.channel; });
        out.push_back(Block{std::move(members)});
    }
    return out;
}

std::unordered_map<EntityID<Clip>, std::size_t> TakeBlocks::blockIndex(const std::vector<Block>& of) {
    std::unordered_map<EntityID<Clip>, std::size_t> out;
    // Assignment overwrites, which is why the later block wins for a clip that is placed in two.
    for (std::size_t i = 0; i < of.size(); ++i)
        for (const auto& m : of[i].members) out[m.clipID] = i;
    return out;
}

} // namespace kadro
