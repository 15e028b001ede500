/*
 * Makes a frameless, translucent popup window that paints its own rounded card and takes its size
 * from its content. `hideEvent` is the one place that reports a close, so hiding it from code and
 * a close by the platform reach the owner the same way. Hiding deletes nothing, so `open` can show
 * the same popover again.
 */
#include "Kadro2PanelUI/Components/Popover/PanelPopover.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace kadro {

namespace {
constexpr int gap = 6; // between the anchor and the popover
}

PanelPopover::PanelPopover(QWidget& anchor, Closed onClosed)
    : QFrame(&anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), anchor_(anchor),
      onClosed_(std::move(onClosed)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setPalette(PanelColors::darkPalette());
    auto* layout = new QVBoxLayout(this);
    // Leaves the one-pixel outline free of the content.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PanelPopover::setContent(QWidget* content) {
    if (content_) content_->deleteLater();
    content_ = content;
    if (content_) layout()->addWidget(content_);
    adjustSize();
}

void PanelPopover::open() {
    adjustSize();
    const QPoint below = anchor_.mapToGlobal(QPoint(anchor_.width() / 2, anchor_.height() + gap));
    QRect frame(QPoint(below.x() - width() / 2, below.y()), size());
    if (const QScreen* screen = anchor_.screen()) {
        const QRect room = screen->availableGeometry();
        // Only the horizontal position is corrected. On a screen from 0 to 1439, a popover 200
        // wide that would start at 1350 is moved to 1239; one wider than the screen starts at its
        // left edge.
        frame.moveLeft(
            std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
    }
    move(frame.topLeft());
    show();
}

void PanelPopover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (onClosed_) onClosed_();
}

void PanelPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(shape, palette().color(QPalette::Window));
    painter.setPen(QPen(PanelColors::white(0.12), 1));
    painter.drawPath(shape);
}

} // namespace kadro
