#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"

#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"

#include <QApplication>
#include <QKeyEvent>

namespace norvi::editor {

void MultiTrackLayoutView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshRetainedBody(); // it follows the paints of this window
    keys_.install([this](QObject* receiver, const QKeyEvent& event) {
        return handleMonitoredKeyDown(receiver, event);
    });
    setCursor(Qt::ArrowCursor);
}

void MultiTrackLayoutView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return; // a minimised window keeps its view
    keys_.remove();
    zoom_.stop();
    endDragAutoScroll();
}

bool MultiTrackLayoutView::handleMonitoredKeyDown(QObject* receiver, const QKeyEvent& event) {
    auto* target = qobject_cast<QWidget*>(receiver);
    if (!isVisible() || !target || target->window() != window()) return false;
    if (QWidget* focus = window()->focusWidget()) {
        // Typing: the focus widget takes text.
        if (focus->testAttribute(Qt::WA_InputMethodEnabled)) return false;
        if (focus != this && !isAncestorOf(focus) && !focus->isAncestorOf(this)) return false;
    }
    const auto action = keys_.actionFor(event);
    if (!action) return false;
    dispatch(*action);
    return true;
}

void MultiTrackLayoutView::dispatch(TimelineShortcut action) {
    const double halfHeight = bodyScroll_->height() / 2.0;
    switch (action) {
    case TimelineShortcut::zoomIn:
        return zoom_.animatedZoom(1.5);
    case TimelineShortcut::zoomOut:
        return zoom_.animatedZoom(2.0 / 3.0);
    case TimelineShortcut::zoomToSelection:
        return zoom_.performZoomToSelection();
    case TimelineShortcut::verticalZoomIn:
        return zoom_.applyVerticalZoom(verticalZoom * 1.25, bodyScroll_->origin().y() + halfHeight,
                                       halfHeight);
    case TimelineShortcut::verticalZoomOut:
        return zoom_.applyVerticalZoom(verticalZoom * 0.8, bodyScroll_->origin().y() + halfHeight,
                                       halfHeight);
    case TimelineShortcut::clearSelection:
        if (const auto engine = this->engine()) engine->clearSelection();
        return;
    case TimelineShortcut::goToStart:
    case TimelineShortcut::goToEnd:
    case TimelineShortcut::nudgeBackward:
    case TimelineShortcut::nudgeForward: {
        const double before = playerTime();
        performShortcut(action);
        if (isPlaying_ || playerTime() == before) return;
        place(playerTime(), false);
        return revealPlayhead(false);
    }
    default:
        return performShortcut(action);
    }
}

void MultiTrackLayoutView::performShortcut(TimelineShortcut action) {
    if (const auto engine = this->engine()) engine->perform(action, nudgeInterval);
}

} // namespace norvi::editor
