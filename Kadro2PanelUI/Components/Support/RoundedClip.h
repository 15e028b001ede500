#pragma once
// Rounded containers whose rows paint their own backgrounds: the container marks itself with its corner
// radius, and a row's fill is clipped to the container's outline.
#include <QColor>
#include <QPainterPath>

class QWidget;

namespace kadro {

class RoundedClip {
public:
    // Marks `container` as clipping its rows to a rounded rectangle of `radius`.
    static void mark(QWidget& container, double radius);
    // The nearest marked ancestor's outline in `row`'s coordinates; the row's rectangle without one.
    static QPainterPath shapeFor(const QWidget& row);
    // Marks `container` and lays an outline of `width` in `colour` inside its edge, over its rows.
    static void outline(QWidget& container, double radius, double width, const QColor& colour);
};

} // namespace kadro
