/*
 * Fills a rounded plate and strokes its edge with the caller's painter, whose state is restored
 * afterwards.
 */
#include "Kadro2PanelUI/Views/Visualizer/Transport/VisualizerPanelSurface.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QPainter>
#include <QPainterPath>

namespace kadro {

void VisualizerPanelSurface::paint(QPainter& painter, const QRectF& rect, const QWidget& on) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.fillPath(plate, PanelColors::withOpacity(PanelColors::label(on), 0.06));
    QPainterPath edge;
    // Half the pen's width falls outside its path, so the 0.5 inset keeps the stroke within rect;
    // the radius of 7.5 keeps both curves concentric.
    edge.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    painter.setPen(QPen(PanelColors::white(0.12), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(edge);
    painter.restore();
}

} // namespace kadro
