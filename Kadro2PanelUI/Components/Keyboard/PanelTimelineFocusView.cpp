/*
 * Queues one focus attempt for the next event loop pass whenever the view is shown, reparented or
 * refreshed, until the timeline has taken the focus.
 */
#include "Kadro2PanelUI/Components/Keyboard/PanelTimelineFocusView.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace kadro {

PanelTimelineFocusView::PanelTimelineFocusView(Finder timeline, QWidget* parent)
    : QWidget(parent), timeline_(std::move(timeline)) {
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    focusTimelineWhenReady();
}

bool PanelTimelineFocusView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        // Only losing the parent forgets the success; being hidden and shown again doesn't.
        if (!inWindow()) didFocus_ = false;
        focusTimelineWhenReady();
    }
    return handled;
}

void PanelTimelineFocusView::focusTimelineWhenReady() {
    if (!inWindow() || didFocus_ || scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self) self->focusTimeline();
    });
}

void PanelTimelineFocusView::focusTimeline() {
    // Cleared before the early returns, so a failed attempt can be queued again.
    scheduled_ = false;
    if (didFocus_ || !inWindow()) return;
    QWidget* timeline = timeline_(window());
    if (!timeline) return;
    timeline->setFocus(Qt::OtherFocusReason);
    // Checked rather than assumed: a disabled timeline refuses the focus and leaves this false.
    didFocus_ = window()->focusWidget() == timeline;
}

} // namespace kadro
