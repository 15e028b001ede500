#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace norvi::editor {

// A rounded panel: `fill` inside, a 1-point `border` drawn inside the edge (so it does not grow the
// shape); a radius of half the height makes a capsule.
void paintPanelSurface(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                       const QColor& border = Qt::transparent);

// `colour` at `alpha`.
QColor tinted(QColor colour, double alpha);

} // namespace norvi::editor
