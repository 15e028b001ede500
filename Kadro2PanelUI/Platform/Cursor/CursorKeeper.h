#pragma once
// The one keeper of the panel's cursor guards: while any guard is in a window, a 60 Hz timer puts right
// a foreign cursor under the mouse when the frontmost window there is a guard's window (the mouse over
// the guarded view), a window opened from a guarded view, or a file dialog of the process. With no guard
// in a window the timer stops; the next watched guard starts it again. Main thread only.
#include <QList>
#include <QPointer>
#include <QTimer>

namespace kadro {

class StandardCursorGuard;

class CursorKeeper {
public:
    static CursorKeeper& shared();

    void watch(StandardCursorGuard* guard);
    void tick();
    bool isTicking() const { return !timer_.isNull(); }

    // Visible windows opened from the guarded view (their opener is in it), then those opened from them.
    static QList<QWidget*> attached(const QWidget* guarded);

private:
    CursorKeeper() = default;
    bool tickGuard(StandardCursorGuard* guard, QWidget* front, QPoint mouse);
    static void replaceIn(StandardCursorGuard* guard, QWidget* window);

    QList<QPointer<StandardCursorGuard>> guards_;
    QPointer<QTimer> timer_;
};

} // namespace kadro
