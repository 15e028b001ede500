/*
 * Painting steps that wrap their changes to the painter in save and restore, so the caller's pen,
 * brush and font survive each call.
 */
#include "Kadro2PanelUI/Components/Cards/CardPainting.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kadro {

QColor CardPainting::mix(const QColor& from, const QColor& to, double t) {
    // Works on each channel alone, alpha included: alpha 0.08 to 0.14 gives 0.11 at t = 0.5.
    auto blend = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(blend(from.redF(), to.redF()), blend(from.greenF(), to.greenF()),
                            blend(from.blueF(), to.blueF()), blend(from.alphaF(), to.alphaF()));
}

QColor CardPainting::tertiaryLabel(const QWidget& widget) { return PanelColors::tertiaryLabel(widget); }

void CardPainting::fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

void CardPainting::strokeInside(QPainter& painter, const QRectF& rect, double radius, double width,
                                const QColor& colour, std::optional<std::pair<double, double>> dash) {
    painter.save();
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    // Qt counts dash lengths in pen widths, hence the division: 5 on and 4 off at width 2 become
    // 2.5 and 2. The width must not be 0 when a dash is given.
    if (dash) pen.setDashPattern({dash->first / width, dash->second / width});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the path moves in by half the width to keep the whole line
    // inside: width 1 at radius 14 runs 0.5 in with radius 13.5.
    const double inset = width / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    painter.restore();
}

void CardPainting::drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                            const QColor& colour, Qt::TextElideMode mode, int flags) {
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, flags, QFontMetricsF(font).elidedText(text, mode, rect.width()));
    painter.restore();
}

} // namespace kadro
