/*
 * Holds controls in a padded row over a painted surface; the fixed size policy keeps the box at
 * its size hint, and the tints are taken from the palette at each paint.
 */
#include "NorviEditorEngine/Views/ControlBar/Bar/BarSegmentBox.h"

#include "NorviEditorEngine/Views/ControlBar/PanelSurface.h"

#include <QPainter>

namespace norvi::editor {

BarSegmentBox::BarSegmentBox(QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(8, 4, 8, 4);
    row_->setSpacing(2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BarSegmentBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor primary = palette().color(QPalette::WindowText);
    paintPanelSurface(painter, QRectF(rect()), 8, tinted(primary, 0.06), tinted(primary, 0.08));
}

} // namespace norvi::editor
