/*
 * Lays a dimmed layer over the anchor's window and keeps a sheet centred on it. One event filter
 * serves three objects: the window, whose resize refits everything, the sheet, whose resize
 * centres it again, and the application, which brings in key events before the focused widget gets
 * them.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/CategorySheetOverlay.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace kadro {

CategorySheetOverlay::CategorySheetOverlay(QWidget& anchor, QWidget* sheet, std::function<void()> onEscape,
                                           std::function<void()> onReturn)
    : QWidget(anchor.window()), sheet_(sheet), onEscape_(std::move(onEscape)), onReturn_(std::move(onReturn)) {
    setAttribute(Qt::WA_NoMousePropagation);
    sheet_->setParent(this);
    sheet_->setAutoFillBackground(true);
    parentWidget()->installEventFilter(this);
    sheet_->installEventFilter(this);
    qApp->installEventFilter(this);
    fit();
    show();
    raise();
    sheet_->show();
}

CategorySheetOverlay::~CategorySheetOverlay() { qApp->removeEventFilter(this); }

// The sheet takes its size hint: 300 x 200 in an 800 x 600 window lands at (250, 200).
void CategorySheetOverlay::fit() {
    setGeometry(parentWidget()->rect());
    sheet_->resize(sheet_->sizeHint());
    sheet_->move((width() - sheet_->width()) / 2, (height() - sheet_->height()) / 2);
}

bool CategorySheetOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) fit();
    if (watched == sheet_ && event->type() == QEvent::Resize)
        sheet_->move((width() - sheet_->width()) / 2, (height() - sheet_->height()) / 2);
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The application filter sees keys meant for other windows too, and those must pass through
    // untouched.
    if (!widget || widget->window() != window() || !isVisible()) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key != Qt::Key_Escape && !isReturn) return false;
    // Once per press: the override comes first, the press follows.
    if (event->type() == QEvent::KeyPress) {
        // A copy, because the callback may delete this overlay and its members with it; nothing
        // after the call touches a member.
        const auto action = isReturn ? onReturn_ : onEscape_;
        if (action) action();
    }
    return true;
}

void CategorySheetOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), PanelColors::black(0.35));
}

void CategorySheetOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }


} // namespace kadro
