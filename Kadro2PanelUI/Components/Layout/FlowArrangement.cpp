/*
 * Breaks child sizes into lines greedily, then derives the total size or the frames from those
 * lines. Measuring and placing share lines(), so they break alike for the same width.
 */
#include "Kadro2PanelUI/Components/Layout/FlowArrangement.h"

#include <algorithm>

namespace kadro {

std::vector<FlowArrangement::Line> FlowArrangement::lines(const std::vector<QSizeF>& sizes, double maxWidth) const {
    std::vector<Line> out(1);
    for (int i = 0; i < int(sizes.size()); ++i) {
        const QSizeF child = sizes[std::size_t(i)];
        Line* line = &out.back();
        // The first child of a line is taken whatever its width, so one that is too wide can't
        // cause endless wrapping.
        if (line->items.empty()) {
            line->width = child.width();
        } else if (const double joined = line->width + spacing + child.width(); joined > maxWidth) {
            // With spacing 8 and a width of 100, children 40 wide join at 40 and 88; the third
            // would reach 136 and starts a new line.
            out.push_back({{}, child.width(), 0});
            // The push may have moved the lines in memory, so the pointer is taken anew.
            line = &out.back();
        } else {
            line->width = joined;
        }
        line->items.push_back(i);
        line->height = std::max(line->height, child.height());
    }
    if (out.back().items.empty()) out.pop_back();
    return out;
}

double FlowArrangement::height(const std::vector<Line>& lines) const {
    // Also keeps the unsigned size() - 1 below from wrapping round.
    if (lines.empty()) return 0;
    double total = lineSpacing * double(lines.size() - 1);
    for (const auto& line : lines) total += line.height;
    return total;
}

QSizeF FlowArrangement::size(const std::vector<QSizeF>& sizes, double proposedWidth) const {
    const auto broken = lines(sizes, proposedWidth);
    double width = 0;
    for (const auto& line : broken) width = std::max(width, line.width);
    return {width, height(broken)};
}

std::vector<QRectF> FlowArrangement::frames(const std::vector<QSizeF>& sizes, const QRectF& bounds) const {
    std::vector<QRectF> out(sizes.size());
    double y = bounds.top();
    for (const auto& line : lines(sizes, bounds.width())) {
        // A centred line wider than the bounds gets a negative offset and sticks out equally on
        // both sides.
        double x = bounds.left() + (isCentered ? (bounds.width() - line.width) * 0.5 : 0);
        for (int i : line.items) {
            const QSizeF child = sizes[std::size_t(i)];
            out[std::size_t(i)] = QRectF(QPointF(x, y + (line.height - child.height()) * 0.5), child);
            x += child.width() + spacing;
        }
        y += line.height + lineSpacing;
    }
    return out;
}

} // namespace kadro
