#pragma once
// Drawing helpers the cards share: colour blends, rounded fills and inside strokes, one-line text.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;
class QWidget;

namespace kadro {

class CardPainting {
public:
    // `from` at 0, `to` at 1.
    static QColor mix(const QColor& from, const QColor& to, double t);
    // The system's tertiary label colour.
    static QColor tertiaryLabel(const QWidget& widget);
    static void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour);
    // A line of `width` inside the rounded rectangle's edge; `dash` is on and off lengths (solid when
    // absent).
    static void strokeInside(QPainter& painter, const QRectF& rect, double radius, double width, const QColor& colour,
                             std::optional<std::pair<double, double>> dash = std::nullopt);
    // `text` on one line in `rect`, elided with `mode`, aligned by `flags`.
    static void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                         const QColor& colour, Qt::TextElideMode mode, int flags = Qt::AlignLeft | Qt::AlignVCenter);
};

} // namespace kadro
