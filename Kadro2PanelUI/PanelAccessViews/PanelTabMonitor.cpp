/*
 * Filters the whole application's events and turns a plain Tab or Shift-Tab press meant for the
 * view's window into one onTab_ call.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelTabMonitor.h"

#include <QApplication>
#include <QKeyEvent>

namespace kadro {

PanelTabMonitor::PanelTabMonitor(QWidget& view, Handler onTab)
    : QObject(&view), view_(&view), onTab_(std::move(onTab)) {
    qApp->installEventFilter(this);
}

PanelTabMonitor::~PanelTabMonitor() {
    if (qApp) qApp->removeEventFilter(this);
}

bool PanelTabMonitor::isForView(QObject* watched) const {
    if (!view_ || !view_->window() || !view_->window()->isActiveWindow()) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Key events also pass through the QWindow behind a window; the cast rejects that object, so
    // the delivery to a widget is the one that counts.
    return target && target->window() == view_->window();
}

bool PanelTabMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (!isForView(watched) || !onTab_) return false;
    // Shift-Tab usually arrives as Key_Backtab, but Key_Tab with Shift held counts as backward
    // too.
    const bool backward = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    onTab_(backward);
    // Swallowing the key keeps Qt from moving the focus as well.
    return true;
}

} // namespace kadro
