#include "NorviEditorEngine/Views/Track/TrimHandleView.h"

#include "NorviEditorEngine/Views/Track/TrackCard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace norvi::editor {

TrimHandleView::TrimHandleView(TrackCard& card, bool leading, QWidget* parent)
    : HoverTracking(parent), card_(card), leading_(leading) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

void TrimHandleView::paintEvent(QPaintEvent*) {
    if (!card_.isTrimExpanding()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(rect()), 2, 2);
    painter.fillPath(bar, ink);
}

void TrimHandleView::hoverChanged() {
    card_.setTrimExpanding(isHovered());
    setCursor(isHovered() ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void TrimHandleView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    pressed_ = true;
    pressGlobal_ = event->globalPosition();
}

void TrimHandleView::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_) card_.trimMoved(leading_, event->globalPosition() - pressGlobal_);
}

void TrimHandleView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton) return;
    pressed_ = false;
    card_.trimReleased(leading_, event->globalPosition() - pressGlobal_);
}

void TrimHandleView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (pressed_) (pressed_ = false, card_.trimCancelled());
}

} // namespace norvi::editor
