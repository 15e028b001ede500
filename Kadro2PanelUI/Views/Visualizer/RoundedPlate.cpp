/*
 * Fills the plate's rounded shape and strokes the optional outline within the same bounds.
 */
#include "Kadro2PanelUI/Views/Visualizer/RoundedPlate.h"

#include <QPainter>
#include <QPainterPath>

namespace kadro {

void RoundedPlate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), look_.radius, look_.radius);
    painter.fillPath(shape, look_.fill);
    if (look_.outlineWidth <= 0) return;
    // A pen straddles its path, so half its width comes off each side and the radius: width 2 and
    // radius 8 give 1 and 7.
    const double inset = look_.outlineWidth / 2;
    painter.setPen(QPen(look_.outline, look_.outlineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), look_.radius - inset,
                            look_.radius - inset);
}

} // namespace kadro
