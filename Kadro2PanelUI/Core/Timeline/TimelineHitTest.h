#pragma once
// Points over the lanes to lanes and clips: x in points from time zero, y from the top of lane 0.
#include "NorviEditorEngine/Models/Track/Track.h"

#include <QPointF>

#include <cstdint>
#include <optional>
#include <vector>

namespace kadro {

struct TimelineHitTest {
    double pointsPerSecond = 0;
    double laneHeight = 0;

    struct Hit {
        std::int64_t laneIndex = 0;
        norvi::editor::TrackClip clip;
    };

    std::optional<std::int64_t> laneIndex(double y, std::int64_t laneCount) const;
    // The first clip of the lane under the point, in the lane's order, whose span holds its time.
    std::optional<Hit> clip(QPointF at, const std::vector<norvi::editor::Track>& in) const;
    // Within 2 points outside or 8 points inside either end of the clip, on its lane's row.
    bool isOnTrimEdge(QPointF point, const norvi::editor::TrackClip& of, std::int64_t laneIndex) const;
};

} // namespace kadro
