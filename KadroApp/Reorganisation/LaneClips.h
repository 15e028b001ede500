#pragma once
// Timeline arithmetic of the category and subcategory passes, in integer samples: a placed clip
// covers its start up to, not including, its start plus its clip's length. A clip missing from the
// table counts as zero samples long, one channel and an empty name.
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/PlacedClip.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

class LaneClips {
public:
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;

    static std::int64_t duration(const EntityID<Clip>& id, const ClipTable& clips);
    static std::int64_t channelCount(const EntityID<Clip>& id, const ClipTable& clips);
    static const std::string& name(const EntityID<Clip>& id, const ClipTable& clips);
    // Start plus duration, held at the 64-bit limits.
    static std::int64_t end(const PlacedClip& placed, const ClipTable& clips);
    // |a - b| <= samples; false where the difference leaves the 64-bit range.
    static bool within(std::int64_t a, std::int64_t b, std::int64_t samples);
    // Length in seconds; 0 for a sample rate of 0 or below.
    static double seconds(std::int64_t samples, std::int64_t sampleRate);

    // Whether `placed` overlaps a clip of `lane`; touching clips do not.
    static bool collides(const PlacedClip& placed, const std::vector<PlacedClip>& lane,
                         const ClipTable& clips);
    // Adds `placed` to a lane in start order, after the clips that start at the same sample.
    static void insert(const PlacedClip& placed, std::vector<PlacedClip>& lane);

    // The tracks of a pass's lanes (each with a `track` and its `clips`), in lane order.
    template <class Lane>
    static std::vector<Track> tracks(const std::vector<Lane>& lanes) {
        std::vector<Track> out;
        out.reserve(lanes.size());
        for (const auto& lane : lanes) {
            out.push_back(lane.track);
            out.back().clips = lane.clips;
        }
        return out;
    }
};

} // namespace kadro
