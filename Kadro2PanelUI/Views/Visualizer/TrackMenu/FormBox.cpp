#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormBox.h"

#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormLook.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kadro {

FormBox::FormBox(QWidget* parent) : QWidget(parent), stack_(new QVBoxLayout(this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
}

void FormBox::add(QWidget* row) {
    stack_->addWidget(row);
}

void FormBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, form_look::boxFill());
    painter.setPen(QPen(form_look::boxBorder(), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 7.75, 7.75);
}

} // namespace kadro
