/*
 * Fills a rounded rectangle and strokes an optional border within it, restoring the painter's
 * state afterwards; a transparent border skips the stroke.
 */
#include "NorviEditorEngine/Views/ControlBar/PanelSurface.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace norvi::editor {

void paintPanelSurface(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                       const QColor& border) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, fill);
    if (border.alpha() > 0) {
        // A stroke is centred on its path, so a path 0.5 inside the edge keeps the 1-point line
        // within rect. The radius shrinks equally, from 8 to 7.5 for example, to keep the corners
        // parallel.
        const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        const double innerRadius = std::max(radius - 0.5, 0.0);
        painter.setPen(QPen(border, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, innerRadius, innerRadius);
    }
    painter.restore();
}

QColor tinted(QColor colour, double alpha) {
    // Replaces the alpha the colour already had; it does not multiply the two.
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

} // namespace norvi::editor
