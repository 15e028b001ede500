/*
 * Supplies the logo pixmap, handing BundleImage a callback that paints a ring with a bold letter
 * inside.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelGoogleLogo.h"

#include "Kadro2PanelUI/PanelAccessViews/BundleImage.h"

namespace kadro {

const QPixmap& PanelGoogleLogo::image() {
    static const QPixmap logo = BundleImage::load("PanelGoogleLogo", [](QPainter& painter) {
        painter.setPen(QPen(QColor(60, 60, 67), 5));
        // The 5-wide pen straddles the outline, so the ring spans 1.5 to 62.5.
        painter.drawEllipse(QRectF(4, 4, 56, 56));
        QFont font;
        font.setPixelSize(34);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 64, 62), Qt::AlignCenter, "g");
    });
    return logo;
}

} // namespace kadro
