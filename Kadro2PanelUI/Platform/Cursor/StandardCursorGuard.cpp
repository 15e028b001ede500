/*
 * An invisible-to-the-mouse child widget that filters its parent's events to stay the parent's
 * size and to replace foreign cursors on entry. Each new parent goes through the same setup, which
 * also registers the guard with the shared keeper; the keeper then calls back into it on its
 * ticks.
 */
#include "Kadro2PanelUI/Platform/Cursor/StandardCursorGuard.h"

#include "Kadro2PanelUI/Platform/Cursor/CursorKeeper.h"
#include "Kadro2PanelUI/Platform/Cursor/StandardCursor.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace kadro {

StandardCursorGuard::StandardCursorGuard(QWidget* guarded) : QWidget(guarded) {
    setAttribute(Qt::WA_TransparentForMouseEvents); // clicks reach the views in front
    setFocusPolicy(Qt::NoFocus);
    // Called directly because this class's event() cannot run while the base constructor sets the
    // parent.
    follow(guarded);
}

StandardCursorGuard::~StandardCursorGuard() = default;

void StandardCursorGuard::follow(QWidget* guarded) {
    if (!guarded) return;
    guarded->installEventFilter(this);
    setGeometry(guarded->rect());
    lower();
    CursorKeeper::shared().watch(this);
}

bool StandardCursorGuard::event(QEvent* event) {
    // The old parent is still parentWidget() at this point; by the time of ParentChange it no
    // longer is, and its events would keep arriving here.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget()) parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange) follow(parentWidget());
    return QWidget::event(event);
}

bool StandardCursorGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove) reclaim();
    }
    // The event is only observed, so the guarded view still handles it.
    return false;
}

void StandardCursorGuard::reclaim() {
    replaceForeignCursor();
    // The zero timer fires back in the event loop, which catches a cursor set while the current
    // event was being handled.
    QTimer::singleShot(0, this, [self = QPointer(this)] {
        if (self) self->replaceForeignCursor();
    });
}

void StandardCursorGuard::replaceForeignCursor() {
    // With no window at all, an override cursor can still be replaced, and an I-beam then counts
    // as off text.
    QWidget* window = overWindow_ ? overWindow_.data() : (inWindow() ? this->window() : nullptr);
    StandardCursor::replaceForeign(window, [this] { return isOverText(); });
}

bool StandardCursorGuard::isOverText() const {
    const QWidget* window = overWindow_ ? overWindow_.data() : (inWindow() ? this->window() : nullptr);
    return window && StandardCursor::isTextAt(window, QCursor::pos());
}

} // namespace kadro
