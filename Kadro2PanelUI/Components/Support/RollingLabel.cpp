/*
 * Paints a text change as the two layers RollingText gives, and leaves the drawing to QLabel when
 * there is one.
 */
#include "Kadro2PanelUI/Components/Support/RollingLabel.h"

#include <QPainter>
#include <QStyle>

namespace kadro {

RollingLabel::RollingLabel(const Motion& motion, QWidget* parent) : QLabel(parent), rolling_(motion, *this) {}

void RollingLabel::roll(const QString& from, const QString& text, bool animated) {
    // Setting the start text without animation makes the roll begin there whatever was shown
    // before.
    rolling_.set(from, false);
    rolling_.set(text, animated);
    setText(text);
}

void RollingLabel::paintEvent(QPaintEvent* event) {
    const auto layers = rolling_.layers();
    if (layers.size() < 2) return QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(rect());
    const QRect box = contentsRect();
    for (const RollingText::Layer& layer : layers) {
        painter.save();
        painter.setOpacity(layer.opacity);
        // A shift of -0.25 with a 16 pixel line moves the text up by 4.
        painter.translate(0, layer.shift * fontMetrics().height());
        style()->drawItemText(&painter, box, int(alignment()), palette(), isEnabled(), layer.text,
                              foregroundRole());
        painter.restore();
    }
}

} // namespace kadro
