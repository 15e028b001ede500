#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormDivider.h"

#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormLook.h"

#include <QPainter>

namespace kadro {

FormDivider::FormDivider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Half a point high: the lower half of the pixel row stays clear.
void FormDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 0.5), form_look::boxBorder());
}

} // namespace kadro
