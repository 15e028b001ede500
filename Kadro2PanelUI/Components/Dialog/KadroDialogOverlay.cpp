/*
 * Covers a window with a dimming sheet, centres the card on it and sends the window's keys to the
 * card. One event filter does both jobs: resizes of the window refit the card, and key events from
 * the application go to takesKey(), which acts on them, swallows them or lets them through. Keys
 * are taken from construction until the overlay is hidden or destroyed.
 */
#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"

#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCardView.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace kadro {

KadroDialogOverlay::KadroDialogOverlay(QWidget& window, KadroDialogCard& card)
    : QWidget(&window), card_(card), cardView_(new KadroDialogCardView(card, this)) {
    // Mouse events the overlay or the card leaves unhandled stop here instead of travelling on to
    // the page's window.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    fit();
    window.installEventFilter(this);
    // An application filter sees a key before its target widget does, so a page widget that still
    // has focus can't act on it.
    qApp->installEventFilter(this);
    show();
    raise();
    const auto buttons = cardView_->buttons();
    if (!buttons.empty())
        buttons.front()->setFocus();
    else
        setFocus();
}

KadroDialogOverlay::~KadroDialogOverlay() { qApp->removeEventFilter(this); }

void KadroDialogOverlay::fit() {
    setGeometry(parentWidget()->rect());
    cardView_->adjustSize();
    cardView_->move((width() - cardView_->width()) / 2, (height() - cardView_->height()) / 2);
}

// True swallows the event. Releases and shortcut overrides are swallowed along with the press, but
// only the press acts, so one keystroke answers the card once.
bool KadroDialogOverlay::takesKey(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->type() == QEvent::KeyPress) card_.pressReturn();
        return true;
    case Qt::Key_Escape:
        if (event->type() == QEvent::KeyPress) card_.pressEscape();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (event->type() == QEvent::KeyPress) focusNextButton(key->key() == Qt::Key_Tab ? 1 : -1);
        return true;
    // A widget isn't its own ancestor, so keys aimed at the overlay itself are dropped too; only
    // the card's descendants receive theirs.
    default: return !isAncestorOf(widget); // the focused button takes Space
    }
}

void KadroDialogOverlay::focusNextButton(int step) {
    const auto buttons = cardView_->buttons();
    if (buttons.empty()) return;
    const auto n = static_cast<int>(buttons.size());
    const auto focused = std::find(buttons.begin(), buttons.end(), QApplication::focusWidget());
    // With no button focused, the start is chosen so that a step lands on an end: of 2 buttons, +1
    // gives -1 + 1 = 0, the first, and -1 gives 0 - 1 = -1, wrapped to 1, the last.
    const int current = focused == buttons.end() ? (step > 0 ? -1 : 0) : int(focused - buttons.begin());
    buttons[static_cast<std::size_t>(((current + step) % n + n) % n)]->setFocus(Qt::TabFocusReason);
}

bool KadroDialogOverlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: return takesKey(watched, event);
    case QEvent::Resize:
        if (watched == parentWidget()) fit();
        return false;
    default: return false;
    }
}

void KadroDialogOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), PanelColors::black(0.35));
}

void KadroDialogOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void KadroDialogOverlay::hideEvent(QHideEvent*) { qApp->removeEventFilter(this); }

} // namespace kadro
