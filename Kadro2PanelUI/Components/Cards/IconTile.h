#pragma once
// The square symbol tile of the roomy cards: a dark tile with a rounded outline that turns to the accent
// colour when highlighted.
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace kadro {

class IconTile {
public:
    static double glyphSize(double size) { return size > 40 ? 20 : 15; }
    static double cornerRadius(double size) { return size > 40 ? 10 : 8; }

    // Draws a tile of `size` at `topLeft`; `highlight` runs from 0 (plain) to 1 (highlighted).
    static void paint(QPainter& painter, const QPointF& topLeft, double size, const QString& systemName,
                      double highlight, const QWidget& widget);
};

} // namespace kadro
