/*
 * Supplies the icon pixmap, with a painted frame, two rails and square holes as the fallback.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelAppIcon.h"

#include "Kadro2PanelUI/PanelAccessViews/BundleImage.h"

namespace kadro {

const QPixmap& PanelAppIcon::image() {
    // A QPixmap needs the QGuiApplication, so the first call must come after that exists.
    static const QPixmap icon = BundleImage::load("PanelAppIcon", [](QPainter& painter) {
        const QColor ink(235, 235, 245);
        painter.setPen(QPen(ink, 4));
        painter.drawRoundedRect(QRectF(8, 4, 48, 56), 6, 6);
        painter.drawLine(QPointF(20, 4), QPointF(20, 60));
        painter.drawLine(QPointF(44, 4), QPointF(44, 60));
        // Each y is a hole's centre: 14 gives a hole from 11 to 17.
        for (int y : {14, 26, 38, 50}) {
            painter.fillRect(QRectF(11, y - 3, 6, 6), ink);
            painter.fillRect(QRectF(47, y - 3, 6, 6), ink);
        }
    });
    return icon;
}

} // namespace kadro
