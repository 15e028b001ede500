#include "NorviEditorEngine/Views/ControlBar/Bar/BarControlStyle.h"

#include "NorviEditorEngine/Views/ControlBar/PanelSurface.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>

#include <algorithm>

namespace norvi::editor {


BarControlStyle::Fill BarControlStyle::fill(const Surface& surface) {
    if (surface.isOn) return surface.isPressed ? Fill::accentPressed : Fill::accent;
    if (surface.isPressed) return Fill::pressed;
    if (surface.isHovering) return Fill::hovered;
    return Fill::clear;
}

QColor BarControlStyle::fillColor(Fill fill, const QPalette& palette, double hoverAmount) {
    const QColor accent = palette.color(QPalette::Highlight);
    const QColor primary = palette.color(QPalette::WindowText);
    switch (fill) {
    case Fill::accentPressed: return tinted(accent, 0.75);
    case Fill::accent: return tinted(accent, 1.0);
    case Fill::pressed: return tinted(primary, 0.16);
    case Fill::hovered: return tinted(primary, 0.08 * hoverAmount);
    case Fill::clear: break;
    }
    return Qt::transparent;
}

QColor BarControlStyle::foreground(const Surface& surface, const QPalette& palette) {
    if (surface.isOn) return Qt::white;
    const QColor primary = palette.color(QPalette::WindowText);
    return surface.isSecondary ? tinted(primary, 0.55) : primary;
}

void BarControlStyle::paint(QPainter& painter, const QRectF& label, const QString& symbol, const Surface& surface,
                            const QPalette& palette, double hoverAmount) {
    painter.save();
    painter.setOpacity(opacity(surface));
    painter.setRenderHint(QPainter::Antialiasing);
    // A fading hover keeps its fill while the pointer has already left.
    Fill shown = fill(surface);
    if (shown == Fill::clear && hoverAmount > 0) shown = Fill::hovered;
    const QColor background = fillColor(shown, palette, hoverAmount);
    if (background.alpha() > 0) {
        paintPanelSurface(painter, fillRect(label), 5, background);
    }
    const double side = 14;
    const QRectF icon(label.center().x() - side / 2, label.center().y() - side / 2, side, side);
    EditorIcons::paint(painter, symbol, icon, foreground(surface, palette));
    painter.restore();
}

} // namespace norvi::editor
