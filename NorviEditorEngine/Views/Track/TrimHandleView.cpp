/*
 * Passes hover and drags on one clip edge to the TrackCard, which keeps the expanding state and
 * receives each drag distance together with the edge it belongs to.
 */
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
    // The flag belongs to the card, not to this handle; while it is off nothing is painted, though
    // the widget still takes the mouse.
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

void TrimHandleView::dragMoved(QMouseEvent& event) { card_.trimMoved(leading_, dragDistance(event)); }

void TrimHandleView::dragEnded(QMouseEvent& event) { card_.trimReleased(leading_, dragDistance(event)); }

// Cancelling names neither edge nor distance.
void TrimHandleView::dragCancelled() { card_.trimCancelled(); }

} // namespace norvi::editor
