/*
 * Turns native pinch gestures into handler calls and wheel events into scrolling. Begin and end
 * events bracket a pinch, and the zoom steps between them go through magnify, which picks the
 * handler by the axis latched at the start.
 */
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>

namespace norvi::editor {

void FocalScrollView::magnify(double magnification, QPointF locationInWindow, bool began, bool controlHeld) {
    if (began) pinchIsVertical_ = controlHeld;
    const MagnifyHandler& handler = pinchIsVertical_ ? onVerticalMagnify : onMagnify;
    if (handler) handler(magnification, locationInWindow);
}

bool FocalScrollView::event(QEvent* event) {
    if (event->type() != QEvent::NativeGesture) return PaneScrollView::event(event);
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        inGesture_ = true;
        pinchIsVertical_ = gesture->modifiers() & Qt::MetaModifier;
        break;
    case Qt::EndNativeGesture:
        inGesture_ = false;
        break;
    case Qt::ZoomNativeGesture:
        // Inside a gesture `began` is false, so the latched axis stays; a step outside one latches
        // its own from the keys held.
        magnify(gesture->value(), mapTo(window(), gesture->position()), !inGesture_,
                gesture->modifiers() & Qt::MetaModifier);
        break;
    default:
        return PaneScrollView::event(event);
    }
    event->accept();
    return true;
}

void FocalScrollView::wheelEvent(QWheelEvent* event) {
    QPointF delta = event->pixelDelta();
    // Without pixel deltas, a wheel notch of 120 angle units scrolls 40 points.
    if (delta.isNull()) delta = QPointF(event->angleDelta()) / 120.0 * 40.0;
    if (event->modifiers() & Qt::ShiftModifier && delta.x() == 0) delta = QPointF(delta.y(), 0);
    scrollTo(origin() - delta);
    event->accept();
}

} // namespace norvi::editor
