/*
 * Fills a strip one unit high with a single colour and lets mouse events through to what lies
 * beneath.
 */
#include "Kadro2PanelUI/Components/Support/HairlineRule.h"

#include <QPainter>

namespace kadro {

HairlineRule::HairlineRule(QColor colour, int leadingInset, QWidget* parent)
    : QWidget(parent), colour_(colour), inset_(leadingInset) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HairlineRule::paintEvent(QPaintEvent*) {
    // A width of 300 with an inset of 16 fills 284, from x = 16.
    QPainter(this).fillRect(QRect(inset_, 0, width() - inset_, 1), colour_);
}

} // namespace kadro
