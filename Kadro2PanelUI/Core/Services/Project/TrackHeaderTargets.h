#pragma once
// What a track header's menu acts on: the pressed lane alone, or the whole selection when the pressed
// lane is one of at least two selected lanes. A lane may stand for several tracks (a stereo pair).
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstddef>
#include <vector>

namespace kadro {

struct TrackHeaderTargets {
    // One lane as its header sees it.
    struct Row {
        EntityID<Track> trackID;
        std::vector<EntityID<Track>> members; // the lane's tracks
        bool isVideo = false;
        bool operator==(const Row&) const = default;
    };

    // `selected` in selection order.
    TrackHeaderTargets(const Row& pressed, const std::vector<Row>& selected);

    std::size_t rowCount = 0;                  // how many lanes the action applies to
    std::vector<EntityID<Track>> targets;      // every member of those lanes, lane by lane
    std::vector<EntityID<Track>> renameTracks; // the lanes' own tracks a rename applies to
    bool isVideo = false;                      // whether the pressed lane is a video lane

    bool operator==(const TrackHeaderTargets&) const = default;
};

} // namespace kadro
