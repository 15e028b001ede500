/*
 * Maps a value to a knob position and back, and paints and handles input through that mapping. The
 * widget stores no value of its own: it reads through get_ and writes through set_. Each input
 * handler that sets a value then calls refresh(), which reads the value again for the accessible
 * text and the repaint. Code that changes the value elsewhere has to call refresh() too.
 */
#include "Kadro2PanelUI/Views/Visualizer/Transport/DotSlider.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kadro {

double DotSlider::fraction(double value, Range range) {
    // Written as a negation so that a NaN bound also ends here, as does an empty range that would
    // divide by zero below.
    if (!(range.lower < range.upper)) return 0;
    return (std::clamp(value, range.lower, range.upper) - range.lower) / (range.upper - range.lower);
}

double DotSlider::knobCentre(double fraction, double width) {
    // The centre stays half a knob away from both ends, so the knob is never cut off. At width 100
    // it travels 86: fraction 0 gives 7, 0.5 gives 50 and 1 gives 93.
    return fraction * std::max(1.0, width - knob) + knob / 2;
}

double DotSlider::value(double x, double width, Range range) {
    // Inverse of knobCentre(). At width 100 and range 0 to 10, x = 50 gives 43 / 86 = 0.5 and so
    // the value 5; an x left of 7 gives 0.
    const double t = std::clamp((x - knob / 2) / std::max(1.0, width - knob), 0.0, 1.0);
    return range.lower + t * (range.upper - range.lower);
}

std::string DotSlider::accessibilityValue(double value, Range range) {
    return std::to_string(std::llround(fraction(value, range) * 100)) + " percent";
}

double DotSlider::incremented(double value, Range range) {
    // For a range of 0 to 200 the step is 10, and 195 goes to 200, not 205.
    return std::min(range.upper, value + (range.upper - range.lower) / 20);
}

double DotSlider::decremented(double value, Range range) {
    return std::max(range.lower, value - (range.upper - range.lower) / 20);
}

DotSlider::DotSlider(std::function<double()> get, std::function<void(double)> set, Range range, QWidget* parent)
    : QWidget(parent), get_(std::move(get)), set_(std::move(set)), range_(range) {
    setFixedHeight(int(height));
    setFocusPolicy(Qt::NoFocus);
    // Calls get_ right away, so whatever the getter reads must exist before the slider is
    // constructed.
    refresh();
}

void DotSlider::setRange(Range range) {
    if (range == range_) return;
    range_ = range;
    refresh();
}

void DotSlider::refresh() {
    setAccessibleDescription(QString::fromStdString(accessibilityValue(get_(), range_)));
    update();
}

void DotSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double x = knobCentre(fraction(get_(), range_), w);
    // Here height is the class constant 18, which hides QWidget::height().
    const double mid = height / 2;
    auto capsule = [&](double left, double right, const QColor& colour) {
        QPainterPath path;
        path.addRoundedRect(QRectF(left, mid - trackHeight / 2, right - left, trackHeight), 2, 2);
        painter.fillPath(path, colour);
    };
    capsule(0, w, PanelColors::white(0.18));
    capsule(0, x, PanelColors::accent());
    const QRectF knobRect(x - knob / 2, mid - knob / 2, knob, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PanelColors::black(0.35));
    // A dark disc 0.75 larger on each side and half a point lower; the white knob drawn over it
    // leaves only a shadow rim.
    painter.drawEllipse(knobRect.translated(0, 0.5).adjusted(-0.75, -0.75, 0.75, 0.75));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
}

void DotSlider::mousePressEvent(QMouseEvent* event) {
    set_(value(event->position().x(), width(), range_));
    refresh();
}

void DotSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    set_(value(event->position().x(), width(), range_));
    refresh();
}

void DotSlider::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up) set_(incremented(get_(), range_));
    else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down) set_(decremented(get_(), range_));
    else return QWidget::keyPressEvent(event);
    refresh();
}

} // namespace kadro
