/*
 * Enlarges the narrow window around a view and centres it on its screen. event() lets QWidget
 * handle an event first and then, for shows, parent changes, layout requests and resizes, has
 * growIfUndocked() look at the window again. That method skips windows that need nothing, records
 * the rest in a process-wide list and applies the rectangle from grownFrame().
 */
#include "Kadro2PanelUI/Shell/Graph/UndockGrowingView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace kadro {

namespace {

// Windows grown so far, for the life of the process.
std::vector<QPointer<QWidget>>& grown() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

} // namespace

QRect UndockGrowingView::grownFrame(const QRect& frame, int contentHeight, const QRect& visible, int stacked) {
    // A 400x628 frame with 600 of content has 28 of chrome, so it wants max(628, 28 + 726) = 754.
    // In a visible area of 1440x875 at (0, 25) the size is 1250x754 and the centred corner (95,
    // 85); two windows stacked make that (159, 149), held to (159, 146) by the last corner that
    // fits.
    const int chrome = frame.height() - contentHeight;
    const int wanted = std::max(frame.height(), chrome + grownContentHeight);
    const QSize size(std::min(visible.width(), grownWidth), std::min(visible.height(), wanted));
    const QPoint centred = visible.topLeft() + QPoint((visible.width() - size.width()) / 2,
                                                      (visible.height() - size.height()) / 2);
    const QPoint last = visible.topLeft() + QPoint(visible.width() - size.width(), visible.height() - size.height());
    const QPoint stepped = centred + QPoint(stacked, stacked) * stackStep;
    return QRect(QPoint(std::min(stepped.x(), last.x()), std::min(stepped.y(), last.y())), size);
}

bool UndockGrowingView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    const auto type = event->type();
    if (type == QEvent::Show || type == QEvent::ParentChange || type == QEvent::LayoutRequest ||
        type == QEvent::Resize)
        growIfUndocked();
    return handled;
}

void UndockGrowingView::growIfUndocked() {
    QWidget* window = this->window();
    if (!window || window == this || !window->isVisible()) return;
    if (window->windowType() == Qt::Sheet || window->frameGeometry().width() >= narrowWidth) return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    auto& windows = grown();
    // Destroyed windows leave null pointers, which must go before the count below dereferences the
    // entries.
    std::erase_if(windows, [](const QPointer<QWidget>& w) { return w.isNull(); });
    if (std::ranges::any_of(windows, [window](const QPointer<QWidget>& w) { return w == window; })) return;
    const int stacked = int(std::ranges::count_if(windows, [](const QPointer<QWidget>& w) { return w->isVisible(); }));
    // Recorded before the resize, whose Resize event can re-enter this method, and after the
    // count, so the first window gets no step.
    windows.emplace_back(window);
    const QRect frame =
        grownFrame(window->frameGeometry(), window->geometry().height(), screen->availableGeometry(), stacked);
    // QWidget::resize() takes the size without the window frame, so the decoration is subtracted.
    window->resize(frame.size() - (window->frameGeometry().size() - window->geometry().size()));
    window->move(frame.topLeft());
}

} // namespace kadro
