/*
 * Turns a control's state into pixels without keeping any state of its own. The surface picks a
 * fill and an ink colour, the fill is painted first, and the symbol goes on top, or two symbols
 * while one replaces the other. Animation progress comes from the caller, so the same arguments
 * give the same picture.
 */
#include "NorviEditorEngine/Views/ControlBar/Bar/BarControlStyle.h"

#include "NorviEditorEngine/Views/ControlBar/PanelSurface.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>

#include <algorithm>

namespace norvi::editor {


BarControlStyle::Fill BarControlStyle::fill(const Surface& surface) {
    // The switch is tested before the press and hover, so a switched-on control shows no hover
    // fill.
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
    // The fade scales the strength: at a hover amount of 0.5 the factor is 0.04.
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
                            const QPalette& palette, double hoverAmount, const BarSymbolReplace& replace) {
    painter.save();
    painter.setOpacity(opacity(surface));
    painter.setRenderHint(QPainter::Antialiasing);
    // A fading hover keeps its fill while the pointer has already left.
    Fill shown = fill(surface);
    // Only a clear fill is raised to hovered, so a press or a switched-on state still wins over a
    // fading hover.
    if (shown == Fill::clear && hoverAmount > 0) shown = Fill::hovered;
    const QColor background = fillColor(shown, palette, hoverAmount);
    if (background.alpha() > 0) {
        paintPanelSurface(painter, fillRect(label), 5, background);
    }
    const QColor ink = foreground(surface, palette);
    // QPainter's setOpacity replaces the value instead of multiplying it, so the control's own
    // opacity is kept here and multiplied into each symbol's share.
    const double base = painter.opacity();
    // One symbol at a share (0 ... 1) of its full size and opacity, between the replace scale and 1.
    const auto symbolAt = [&](const QString& name, double share) {
        // The side runs from 7 at share 0 to 14 at share 1. At progress 0.25 the leaving symbol
        // has share 0.75 and side 12.25, the new one share 0.25 and side 8.75.
        const double side = 14 * (symbolReplaceScale + (1 - symbolReplaceScale) * share);
        const QRectF icon(label.center().x() - side / 2, label.center().y() - side / 2, side, side);
        painter.setOpacity(base * share);
        EditorIcons::paint(painter, name, icon, ink);
    };
    const double progress = std::clamp(replace.progress, 0.0, 1.0);
    if (!replace.leaving.isEmpty() && progress < 1) symbolAt(replace.leaving, 1 - progress);
    // With nothing leaving, progress is ignored and the symbol is drawn at full size.
    symbolAt(symbol, replace.leaving.isEmpty() ? 1 : progress);
    painter.restore();
}

} // namespace norvi::editor
