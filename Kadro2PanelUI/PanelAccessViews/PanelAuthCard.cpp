/*
 * Stacks its rows in a vertical layout over a rounded shape that paintEvent fills with a faint
 * label colour, then with the tint if there is one.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelAuthCard.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QPainter>
#include <QPainterPath>

namespace kadro {

PanelAuthCard::PanelAuthCard(double cornerRadius, int spacing, int padding, QColor tint, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), tint_(tint), rows_(new QVBoxLayout(this)) {
    rows_->setSpacing(spacing);
    rows_->setContentsMargins(padding, padding, padding, padding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PanelAuthCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    painter.fillPath(shape, PanelColors::withOpacity(PanelColors::label(*this), 0.06));
    // An invalid QColor still reports full alpha, so the alpha test alone would let it through and
    // cover the card in black.
    if (tint_.isValid() && tint_.alpha() > 0) painter.fillPath(shape, tint_);
}

} // namespace kadro
