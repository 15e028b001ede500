/*
 * Runs one timer for the registered cursor guards and on each tick lets at most one of them
 * correct the cursor. Registering a guard starts the timer if none is running; each tick drops
 * destroyed guards, finds the top-level window under the mouse and matches it to a guard.
 */
#include "Kadro2PanelUI/Platform/Cursor/CursorKeeper.h"

#include "Kadro2PanelUI/Platform/Cursor/StandardCursorGuard.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>

namespace kadro {

namespace {

bool isOpenedFrom(const QWidget* window, const QWidget* opener) {
    const QWidget* parent = window->parentWidget();
    // Qt's ancestor test stays within one window, so a window opened from another opened window
    // does not match here; attached() finds those in further passes.
    return parent && (parent == opener || opener->isAncestorOf(parent));
}

} // namespace

CursorKeeper& CursorKeeper::shared() {
    static CursorKeeper keeper;
    return keeper;
}

void CursorKeeper::watch(StandardCursorGuard* guard) {
    guards_.removeAll(nullptr);
    if (!guards_.contains(guard)) guards_.append(guard);
    if (timer_) return;
    timer_ = new QTimer(qApp); // goes with the application at the latest
    timer_->setTimerType(Qt::PreciseTimer);
    // Integer division gives 16 ms, slightly more than 60 ticks a second.
    timer_->setInterval(1000 / 60);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { tick(); });
    timer_->start();
}

void CursorKeeper::tick() {
    guards_.removeAll(nullptr);
    QList<StandardCursorGuard*> inWindows;
    for (const auto& guard : guards_)
        if (guard->inWindow()) inWindows.append(guard);
    if (inWindows.isEmpty()) {
        // Deleting the timer also clears the QPointer, which is how watch() knows to create a new
        // one.
        delete timer_.data();
        return;
    }

    const QPoint mouse = QCursor::pos();
    QWidget* front = QApplication::topLevelAt(mouse);
    if (!front) return;
    for (StandardCursorGuard* guard : inWindows)
        if (guard->window()->isVisible() && tickGuard(guard, front, mouse)) return;

    // A file dialog of the process, frontmost under the mouse: the first guard's test.
    if (auto* dialog = qobject_cast<QFileDialog*>(front); dialog && dialog->frameGeometry().contains(mouse))
        replaceIn(inWindows.first(), dialog);
}

bool CursorKeeper::tickGuard(StandardCursorGuard* guard, QWidget* front, QPoint mouse) {
    if (guard->window() == front) {
        const QRect area(guard->guarded()->mapToGlobal(QPoint(0, 0)), guard->guarded()->size());
        // Returning false lets another guard in the same window be tried, as one window may hold
        // several guarded views.
        if (!area.contains(mouse)) return false;
        replaceIn(guard, front);
        return true;
    }
    for (QWidget* window : attached(guard->guarded()))
        if (window == front) {
            replaceIn(guard, window); // the whole opened window counts
            return true;
        }
    return false;
}

void CursorKeeper::replaceIn(StandardCursorGuard* guard, QWidget* window) {
    // The window is set only for this one call; afterwards the guard falls back to its own window
    // when its view's events trigger a replacement.
    guard->setOverWindow(window);
    guard->replaceForeignCursor();
    guard->setOverWindow(nullptr);
}

QList<QWidget*> CursorKeeper::attached(const QWidget* guarded) {
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && isOpenedFrom(window, guarded)) found.append(window);
    // The list grows while it is walked, hence the index: if A was opened from the view and B from
    // A, the pass over A appends B, which then gets its own pass. The contains() test keeps a
    // window from being listed twice.
    for (qsizetype i = 0; i < found.size(); ++i) // windows opened from those, in turn
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && isOpenedFrom(window, found[i]) && !found.contains(window))
                found.append(window);
    return found;
}

} // namespace kadro
