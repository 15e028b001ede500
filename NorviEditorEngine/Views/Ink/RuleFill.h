#pragma once
// Thin, tall rectangles (dividers and grid lines through the lanes), filled for less than the raster
// engine's per-row cost. It hands any blend of more than about a hundred spans to Qt's GUI thread pool,
// so one translucent line down a 1080-row frame wakes a dozen threads for a few pixels each: a rule is
// filled in bands of a few device rows instead, and rules sharing their top and bottom are filled once
// into a strip one device row tall that is then drawn down, only over its painted columns. The pixels are
// those of plain fills.
#include <QColor>

#include <vector>

class QPainter;
class QRectF;

namespace norvi::editor {

void fillRule(QPainter& painter, const QRectF& rect, const QColor& color);

struct Rule {
    double x = 0;
    double width = 1;
    QColor color;
};

// Rules from `top` to `bottom`, filled in order.
void fillRules(QPainter& painter, double top, double bottom, const std::vector<Rule>& rules);

} // namespace norvi::editor
