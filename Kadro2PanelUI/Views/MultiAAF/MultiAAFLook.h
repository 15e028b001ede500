#pragma once
// The colours and plates of the arrangement screen.
#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QWidget>

namespace kadro::multi_aaf_look {

// Label colours of the dark panel.
inline QColor label() { return PanelColors::white(0.85); }
inline QColor secondary() { return PanelColors::secondaryInk(); }
inline QColor tertiary() { return PanelColors::tertiaryInk(); }
inline QColor alertRed(double opacity = 1) { return QColor::fromRgbF(0.9058824f, 0.2980392f, 0.2352941f, float(opacity)); }
inline QColor accent(double opacity = 1) { return PanelColors::withOpacity(PanelColors::accent(), opacity); }
inline QColor white255(int level) { return PanelColors::white(level / 255.0); }

// The colour a fraction `t` of the way from `from` to `to`; an invalid colour counts as the other one,
// fully transparent.
inline QColor mix(QColor from, QColor to, double t) {
    if (!from.isValid() && !to.isValid()) return {};
    if (!from.isValid()) from = PanelColors::withOpacity(to, 0);
    if (!to.isValid()) to = PanelColors::withOpacity(from, 0);
    return CardPainting::mix(from, to, t);
}

// A rounded plate: `fill` (when valid) and a 1-point border drawn inside the rounded rectangle.
inline void paintPlate(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border, double radius) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (fill.isValid()) {
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, radius, radius);
    }
    if (border.isValid()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border, 1));
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
}

// A font of a style, weight and tracking (extra points between letters).
inline QFont font(TextStyle style, QFont::Weight weight = QFont::Normal, double tracking = 0) {
    QFont f = PanelFont::of(style, weight);
    if (tracking != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

// The same with digits of equal width: a monospaced face ahead of the style's own.
inline QFont monospacedDigits(TextStyle style, QFont::Weight weight = QFont::Normal, double tracking = 0) {
    QFont f = font(style, weight, tracking);
    f.setFamilies({"DejaVu Sans Mono", f.family()});
    return f;
}

// A label's text colour.
inline void colour(QWidget& widget, const QColor& c) {
    QPalette p = widget.palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    widget.setPalette(p);
}

} // namespace kadro::multi_aaf_look
