#include "Kadro2PanelUI/Components/Keyboard/PanelEscapeMonitor.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kadro {

namespace {

// A text that the user is editing has the keyboard.
bool isEditingText(const QWidget* focus) {
    if (!focus) return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(focus)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus)) return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

// A dialog card is up over the window: Escape is its.
bool isShowingOverlay(const QWidget* window) {
    for (const QWidget* child : window->findChildren<QWidget*>()) // the overlay has no meta-object of its own
        if (dynamic_cast<const KadroDialogOverlay*>(child) && child->isVisible() && child->window() == window)
            return true;
    return false;
}

} // namespace

PanelEscapeMonitor::PanelEscapeMonitor(std::function<void()> onEscape, QWidget* parent)
    : QWidget(parent), onEscape_(std::move(onEscape)) {
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    qApp->installEventFilter(this);
}

PanelEscapeMonitor::~PanelEscapeMonitor() { qApp->removeEventFilter(this); }

bool PanelEscapeMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    auto* target = qobject_cast<QWidget*>(watched); // the window's own delivery comes first: skipped
    return target && take(target->window());
}

bool PanelEscapeMonitor::take(QWidget* eventWindow) {
    if (!parentWidget()) return false;
    QWidget* own = window();
    if (!eventWindow || eventWindow != own || !own->isActiveWindow()) return false;
    if (isShowingOverlay(own)) return false;
    if (isEditingText(own->focusWidget())) return false;  // and to the text being edited
    if (onEscape_) onEscape_();
    return true;
}

} // namespace kadro
