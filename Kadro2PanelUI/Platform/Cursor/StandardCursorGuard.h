#pragma once
// Keeps the host's own cursors off a panel view: placed behind the view (the guarded view is its
// parent), it replaces a foreign cursor by the arrow when the mouse enters the view, and the shared
// CursorKeeper does so 60 times a second while the mouse is over the view or over a window opened
// from it. Foreign: a bitmap cursor, or an I-beam off editable or selectable text. Never takes mouse
// events.
#include <QPointer>
#include <QWidget>

namespace kadro {

class StandardCursorGuard : public QWidget {
public:
    explicit StandardCursorGuard(QWidget* guarded);
    ~StandardCursorGuard() override;

    QWidget* guarded() const { return parentWidget(); }
    bool inWindow() const { return parentWidget() != nullptr; }

    // Replaces a foreign cursor now and once more after the current event.
    void reclaim();
    void replaceForeignCursor();
    // The mouse is over text that can be edited or selected, in `overWindow` or else the guard's window.
    bool isOverText() const;

    // The window the keeper found under the mouse for this guard (its own, or one opened from it).
    void setOverWindow(QWidget* window) { overWindow_ = window; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* guarded);

    QPointer<QWidget> overWindow_;
};

} // namespace kadro
