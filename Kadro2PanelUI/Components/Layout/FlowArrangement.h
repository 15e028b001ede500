#pragma once
#include <QRectF>
#include <QSizeF>

#include <limits>
#include <vector>

namespace kadro {

// Children placed left to right, wrapping to a new line when the next would pass the width, each line
// left-aligned or centred, items centred vertically in their line. A child wider than the width sits
// alone on its line and sticks out.
struct FlowArrangement {
    double spacing = 8;
    double lineSpacing = 8;
    bool isCentered = false;

    struct Line {
        std::vector<int> items; // child positions, in order
        double width = 0;
        double height = 0;
    };

    static constexpr double unbounded = std::numeric_limits<double>::infinity();

    std::vector<Line> lines(const std::vector<QSizeF>& sizes, double maxWidth) const;
    double height(const std::vector<Line>& lines) const;
    // The content's size for a proposed width (unbounded: one line).
    QSizeF size(const std::vector<QSizeF>& sizes, double proposedWidth) const;
    // Every child's frame inside `bounds`.
    std::vector<QRectF> frames(const std::vector<QSizeF>& sizes, const QRectF& bounds) const;
};

} // namespace kadro
