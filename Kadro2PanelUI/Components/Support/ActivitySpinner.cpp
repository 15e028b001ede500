/*
 * Draws a faint ring with a quarter arc whose angle comes from a looping animation. Each new value
 * asks for a repaint, and painting reads the angle back from the animation. Showing and hiding
 * start and stop it, so a hidden spinner costs no ticks.
 */
#include "Kadro2PanelUI/Components/Support/ActivitySpinner.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QPainter>

namespace kadro {

ActivitySpinner::ActivitySpinner(int side, QWidget* parent) : QWidget(parent) {
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_.setStartValue(0);
    turn_.setEndValue(360);
    turn_.setDuration(900);
    turn_.setLoopCount(-1);
    connect(&turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ActivitySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    turn_.start();
}

void ActivitySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    turn_.stop();
}

void ActivitySpinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An eighth of the width, but at least 1.5: 2 for a side of 16, 1.5 for a side of 10.
    const double stroke = std::max(1.5, width() / 8.0);
    // The pen is centred on its path, so without the inset half the stroke would be cut off at the
    // edges.
    const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    p.setPen(QPen(PanelColors::white(0.2), stroke));
    p.drawEllipse(ring);
    p.setPen(QPen(PanelColors::secondaryLabel(*this), stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise; the minus sign makes the arc
    // turn clockwise.
    p.drawArc(ring, -turn_.currentValue().toInt() * 16, 90 * 16);
}

} // namespace kadro
