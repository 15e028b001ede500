/*
 * Wraps a content widget in a layout with equal margins and paints the capsule behind it.
 */
#include "NorviEditorEngine/Views/Timecode/Readout/ReadoutCapsule.h"

#include "NorviEditorEngine/Views/ControlBar/PanelSurface.h"

#include <QHBoxLayout>
#include <QPainter>

namespace norvi::editor {

ReadoutCapsule::ReadoutCapsule(QWidget* content, double padding, QWidget* parent) : QWidget(parent) {
    auto* box = new QHBoxLayout(this);
    const int inset = int(padding);
    box->setContentsMargins(inset, inset, inset, inset);
    // The layout makes the content a child of the capsule, which then owns it.
    box->addWidget(content);
    // Holds the capsule at its layout's size hint, so a wider row does not stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ReadoutCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor primary = palette().color(QPalette::WindowText);
    // Half a point in on each edge: a height of 30 gives a shape 29 high with a radius of 14.5, so
    // the ends are half circles.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintPanelSurface(painter, shape, shape.height() / 2, tinted(primary, 0.07), tinted(primary, 0.1));
}

} // namespace norvi::editor
