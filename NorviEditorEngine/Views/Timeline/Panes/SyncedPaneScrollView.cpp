/*
 * Redirects wheel input from a following pane to its target, with the position remapped to the
 * target's coordinates.
 */
#include "NorviEditorEngine/Views/Timeline/Panes/SyncedPaneScrollView.h"

#include <QApplication>
#include <QWheelEvent>

namespace norvi::editor {

void SyncedPaneScrollView::wheelEvent(QWheelEvent* event) {
    // Accepted even without a target, so that Qt does not pass the event on to the parent widget.
    event->accept();
    if (!wheelTarget) return;
    const QPointF at = wheelTarget->mapFromGlobal(event->globalPosition());
    QWheelEvent forwarded(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                          event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                          event->source());
    QApplication::sendEvent(wheelTarget, &forwarded);
}

} // namespace norvi::editor
