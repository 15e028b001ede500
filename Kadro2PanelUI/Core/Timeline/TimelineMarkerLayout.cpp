/*
 * Separates and orders markers, finds where source blocks start among the lanes, and compares the
 * overlay's geometry records. The functions keep nothing between calls, and split and blockStarts
 * do not depend on each other. Both record comparisons send their rectangles through same, so a
 * change of any size counts as a difference.
 */
#include "Kadro2PanelUI/Core/Timeline/TimelineMarkerLayout.h"

#include <algorithm>

namespace kadro {

bool TimelineMarkerLayout::same(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool TimelineMarkerLayout::same(const std::optional<QRectF>& a, const std::optional<QRectF>& b) {
    // Two absent rectangles are equal; the dereference is reached only when both are present.
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

bool TimelineMarkerLayout::BoundaryMark::operator==(const BoundaryMark& o) const {
    return marker == o.marker && x == o.x && colorARGB == o.colorARGB && showsDivider == o.showsDivider &&
           same(chip, o.chip) && textWidth == o.textWidth && same(hitRect, o.hitRect);
}

bool TimelineMarkerLayout::CommentMark::operator==(const CommentMark& o) const {
    // This form of std::equal also compares the lengths, so triangles with different point counts
    // differ.
    const bool sameTriangle = std::equal(triangle.begin(), triangle.end(), o.triangle.begin(), o.triangle.end(),
                                         [](const QPointF& a, const QPointF& b) { return a.x() == b.x() && a.y() == b.y(); });
    return marker == o.marker && x == o.x && sameTriangle && same(label, o.label) && textWidth == o.textWidth &&
           same(hitRect, o.hitRect);
}

std::pair<std::vector<Marker>, std::vector<Marker>> TimelineMarkerLayout::split(const std::vector<Marker>& markers) {
    std::vector<std::pair<std::size_t, const Marker*>> boundaries;
    std::vector<Marker> comments;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (markers[i].kind.rawValue == boundaryKind) boundaries.emplace_back(i, &markers[i]);
        else comments.push_back(markers[i]);
    }
    // std::sort is not stable, so the input index breaks ties: positions 500, 100, 500 come out as
    // inputs 1, 0, 2.
    std::sort(boundaries.begin(), boundaries.end(), [](const auto& a, const auto& b) {
        if (a.second->positionSamples != b.second->positionSamples)
            return a.second->positionSamples < b.second->positionSamples;
        return a.first < b.first;
    });
    std::vector<Marker> sorted;
    for (const auto& [index, marker] : boundaries) sorted.push_back(*marker);
    return {std::move(sorted), std::move(comments)};
}

std::vector<std::int64_t> TimelineMarkerLayout::blockStarts(const std::vector<std::optional<std::string>>& laneSourceNames) {
    std::vector<std::int64_t> starts;
    std::optional<std::string> previous;
    // Starting at -1 makes the first named block number 0, which records no start. Names A, A,
    // none, A, B give starts 3 and 4.
    std::int64_t block = -1;
    for (std::size_t i = 0; i < laneSourceNames.size(); ++i) {
        const auto& name = laneSourceNames[i];
        if (!name) {
            previous.reset();
            continue;
        }
        if (!previous || *previous != *name) {
            ++block;
            if (block > 0) starts.push_back(std::int64_t(i));
        }
        previous = name;
    }
    return starts;
}

} // namespace kadro
