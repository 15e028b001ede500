/*
 * Paints the digits of a PanelVerifyCodeModel as a centred row of cells and hands a click to a
 * callback. It keeps no digits itself: each paint reads the cells and the active index through a
 * reference. The model must therefore outlive the widget, and a change in it shows only at the
 * next repaint.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelCodeCells.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "NorviEditorEngine/Views/Ink/FixedFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kadro {

PanelCodeCells::PanelCodeCells(const PanelVerifyCodeModel& model, std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), model_(model), onClick_(std::move(onClick)) {
    setMinimumHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::IBeamCursor);
    setAccessibleName("Verification code");
}

void PanelCodeCells::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(norvi::editor::FixedFont::points(18));
    const int width = sizeHint().width();
    const double left = (this->width() - width) / 2.0;
    const auto active = model_.activeCell();
    for (int i = 0; i < PanelVerifyCodeModel::length; ++i) {
        // Cells are 38 wide with gaps of 8, hence the step of 46. In a widget 300 wide the 268
        // wide row starts at 16 and its third cell at 108.
        const QRectF cell(left + i * 46, (height() - 44) / 2.0, 38, 44);
        QPainterPath shape;
        shape.addRoundedRect(cell, 8, 8);
        painter.fillPath(shape, PanelColors::withOpacity(PanelColors::secondaryLabel(*this), 0.18));
        if (active == i) {
            painter.setPen(QPen(PanelColors::accent(), 1));
            // The half-pixel inset keeps the 1-wide outline inside the cell, and the radius
            // shrinks by the same half.
            painter.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
        }
        painter.setPen(PanelColors::label(*this));
        painter.drawText(cell, Qt::AlignCenter, QString::fromStdString(model_.cell(i)));
    }
}

void PanelCodeCells::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (onClick_) onClick_();
}

} // namespace kadro
