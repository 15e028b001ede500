/*
 * Maps points to lanes, clips and trim edges, taking lanes as equal bands stacked down from y = 0
 * and x as time multiplied by pointsPerSecond.
 */
#include "Kadro2PanelUI/Core/Timeline/TimelineHitTest.h"

#include <cmath>

namespace kadro {

std::optional<std::int64_t> TimelineHitTest::laneIndex(double y, std::int64_t laneCount) const {
    // The negated comparisons also turn away NaN.
    if (!(laneHeight > 0) || !(y >= 0)) return std::nullopt;
    const double index = std::floor(y / laneHeight);
    // Compared as a double before the cast, so a huge y cannot overflow the integer.
    if (!(index < double(laneCount))) return std::nullopt;
    return std::int64_t(index);
}

std::optional<TimelineHitTest::Hit> TimelineHitTest::clip(QPointF at, const std::vector<norvi::editor::Track>& in) const {
    const auto lane = laneIndex(at.y(), std::int64_t(in.size()));
    if (!lane) return std::nullopt;
    const double t = pointsPerSecond > 0 ? at.x() / pointsPerSecond : 0;
    // The end is exclusive: where two clips meet, the later one is hit. Where clips overlap, the
    // first in the list wins.
    for (const auto& clip : in[std::size_t(*lane)].clips)
        if (clip.startTime <= t && t < clip.startTime + clip.duration) return Hit{*lane, clip};
    return std::nullopt;
}

bool TimelineHitTest::isOnTrimEdge(QPointF point, const norvi::editor::TrackClip& of, std::int64_t laneIndex) const {
    const double left = of.startTime * pointsPerSecond;
    const double right = left + of.duration * pointsPerSecond;
    const double top = double(laneIndex) * laneHeight;
    if (!(top <= point.y() && point.y() < top + laneHeight)) return false;
    // Each edge reaches 2 points outside the clip and 8 inside: a clip from 100 to 200 reacts at
    // 98 to 108 and 192 to 202.
    return (left - 2 <= point.x() && point.x() <= left + 8) || (right - 8 <= point.x() && point.x() <= right + 2);
}

} // namespace kadro
