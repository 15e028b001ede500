/*
 * Keeps the badge's size, accessible name and ring count in step with one stereo flag.
 */
#include "NorviEditorEngine/Views/Track/ChannelCountBadge.h"

#include <QPainter>

namespace norvi::editor {

ChannelCountBadge::ChannelCountBadge(QWidget* parent) : QWidget(parent) {
    setStereo(false);
}

void ChannelCountBadge::setStereo(bool stereo) {
    stereo_ = stereo;
    setFixedSize(stereo ? 11 : 7, 7);
    setAccessibleName(stereo ? "Stereo" : "Mono");
    update();
}

void ChannelCountBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55f);
    painter.setPen(QPen(secondary, 1));
    // The half-point inset keeps the 1-point stroke inside the widget: the rings cover x 0 to 7
    // and 4 to 11, matching the fixed widths.
    for (int ring = 0; ring < (stereo_ ? 2 : 1); ++ring)
        painter.drawEllipse(QRectF(ring * 4 + 0.5, 0.5, 6, 6));
}

} // namespace norvi::editor
