#pragma once
// What the marker overlay shows: boundary markers (where an AAF of an arrangement begins) apart from the
// others and in position order, the lanes where a new source block starts, and the geometry records the
// overlay keeps per visible marker. Pure.
#include "KadroShared/Models/Project/Marker.h"

#include <QPointF>
#include <QRectF>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kadro {

struct TimelineMarkerLayout {
    TimelineMarkerLayout() = delete;

    static inline const std::string boundaryKind = "BoundaryMarker";
    // The colours of boundary markers, taken in turn by position.
    static constexpr std::array<std::uint32_t, 6> boundaryPalette{0xFFE74C3C, 0xFF2ECC71, 0xFF3498DB,
                                                                  0xFFF39C12, 0xFF9B59B6, 0xFF1ABC9C};

    struct BoundaryMark {
        Marker marker;
        double x = 0;
        std::uint32_t colorARGB = 0;
        bool showsDivider = false;
        std::optional<QRectF> chip;
        double textWidth = 0;
        QRectF hitRect;

        bool operator==(const BoundaryMark& other) const;
    };

    struct CommentMark {
        Marker marker;
        double x = 0;
        std::vector<QPointF> triangle;
        std::optional<QRectF> label;
        double textWidth = 0;
        QRectF hitRect;

        bool operator==(const CommentMark& other) const;
    };

    // Boundaries by position (input order among equals), then every other marker in input order.
    static std::pair<std::vector<Marker>, std::vector<Marker>> split(const std::vector<Marker>& markers);
    // The lanes (index from the top) where a block of lanes of another source starts; the first block
    // gets none, and a lane without a source name ends a block.
    static std::vector<std::int64_t> blockStarts(const std::vector<std::optional<std::string>>& laneSourceNames);

    // Exact numeric equality, as the records compare (Qt's own comparison is fuzzy).
    static bool same(const QRectF& a, const QRectF& b);
    static bool same(const std::optional<QRectF>& a, const std::optional<QRectF>& b);
};

} // namespace kadro
