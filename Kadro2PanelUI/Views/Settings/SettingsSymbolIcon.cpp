/*
 * Renders a named symbol into a `QIcon` at normal and double pixel density.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsSymbolIcon.h"

#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>
#include <QPixmap>

namespace kadro {

QIcon SettingsSymbolIcon::make(const QString& name, const QColor& colour, int side) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(side * scale, side * scale);
        pixmap.fill(Qt::transparent);
        // With the ratio set before painting, both passes draw in the same logical coordinates:
        // side 16 fills 16 or 32 pixels.
        pixmap.setDevicePixelRatio(scale);
        QPainter painter(&pixmap);
        norvi::editor::EditorIcons::paint(painter, name, QRectF(0, 0, side, side), colour);
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace kadro
