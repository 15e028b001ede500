/*
 * Switches one QBoxLayout between row and column according to the width each resize brings.
 * arrange compares that width with rowWidth, while minimumSizeHint reports only the stacked width,
 * so that a parent may shrink the widget below what the row needs.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelFitRow.h"

#include <QResizeEvent>

namespace kadro {

PanelFitRow::PanelFitRow(int rowSpacing, int columnSpacing, QWidget* parent)
    : QWidget(parent), rowSpacing_(rowSpacing), columnSpacing_(columnSpacing),
      layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(rowSpacing);
    layout_->setAlignment(Qt::AlignHCenter);
    // The row may be offered less than its pieces need side by side: it stacks them then.
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
}

void PanelFitRow::add(QWidget* piece, bool stretches) {
    if (stretches)
        layout_->addWidget(piece, 1);
    else
        layout_->addWidget(piece, 0, Qt::AlignHCenter);
}

int PanelFitRow::rowWidth() const {
    int width = 0;
    for (int i = 0; i < layout_->count(); ++i)
        if (auto* piece = layout_->itemAt(i)->widget())
            width += std::max(piece->minimumSizeHint().width(), piece->minimumWidth());
    // Pieces of 100 and 120 with a spacing of 12 need 232. The max keeps an empty row at 0 instead
    // of subtracting one spacing.
    return width + rowSpacing_ * std::max(0, layout_->count() - 1);
}

QSize PanelFitRow::minimumSizeHint() const {
    int width = 0;
    for (int i = 0; i < layout_->count(); ++i)
        if (auto* piece = layout_->itemAt(i)->widget())
            width = std::max({width, piece->minimumSizeHint().width(), piece->minimumWidth()});
    return {width, layout_->minimumSize().height()};
}

void PanelFitRow::arrange(int width) {
    // An exact fit stays a row: with a need of 232, width 232 is a row and 231 a column.
    const bool fits = rowWidth() <= width;
    layout_->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    layout_->setSpacing(fits ? rowSpacing_ : columnSpacing_);
}

void PanelFitRow::resizeEvent(QResizeEvent* event) {
    const bool wasRow = isRow();
    arrange(event->size().width());
    QWidget::resizeEvent(event);
    // A switch changes the height needed, so the parent must lay out again. rowWidth does not
    // depend on the direction, so a second pass at the same width does not switch back.
    if (wasRow != isRow()) updateGeometry();
}

} // namespace kadro
