#include "Kadro2PanelUI/Views/Root/PanelWorkflowSheet.h"

#include "Kadro2PanelUI/Components/Support/SheetVeil.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QCloseEvent>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

namespace kadro {

PanelWorkflowSheet::PanelWorkflowSheet(QWidget* parent, std::function<void()> requestLeave)
    : QDialog(parent), requestLeave_(std::move(requestLeave)) {
    setObjectName("kadro.workflowSheet");
    SheetVeil::install(*this);
    setFixedSize(sheetWidth, sheetHeight);
    // The sheet takes the root view's scheme and tint, as its child windows do not by default.
    setAttribute(Qt::WA_WindowPropagation);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PanelColors::grey(38.0 / 255));
    setPalette(palette);
}

void PanelWorkflowSheet::closeEvent(QCloseEvent* event) {
    event->ignore();
    requestLeave_();
}

// Placed before the window maps, so it never shows where the dialog default puts it.
void PanelWorkflowSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    follow();
    place();
}

// A width its pages hold it to is placed again.
void PanelWorkflowSheet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible()) place();
}

bool PanelWorkflowSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == followed_ && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QDialog::eventFilter(watched, event);
}

// The panel's window, watched from the sheet's first showing (the panel may be placed in one later).
void PanelWorkflowSheet::follow() {
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    if (host == followed_) return;
    if (followed_) followed_->removeEventFilter(this);
    followed_ = host;
    if (host) host->installEventFilter(this);
}

void PanelWorkflowSheet::place() {
    const QWidget* panel = parentWidget();
    if (!panel) return;
    fitWidth(*panel->window());
    // The frame's position, as move() takes it.
    const QPoint top = panel->mapToGlobal(QPoint(0, 0));
    const int frameWidth = frameGeometry().width();
    int x = top.x() + (panel->width() - frameWidth) / 2;
    // Kept on the screen sideways where it fits there.
    if (const QScreen* screen = panel->screen()) {
        const QRect available = screen->availableGeometry();
        if (frameWidth <= available.width())
            x = std::clamp(x, available.left(), available.right() + 1 - frameWidth);
    }
    move(x, top.y());
}

// The sheet's frame within the host window's: a window narrower than the sheet's width narrows the
// sheet with it, as long as it is as wide as the sheet's pages take; a narrower one (a docked panel)
// has the sheet at its own width over it.
void PanelWorkflowSheet::fitWidth(const QWidget& host) {
    if (&host == this) return;
    const int sides = frameGeometry().width() - width();
    const int room = host.frameGeometry().width() - sides;
    const int narrowest = std::max(sheetMinimumWidth, layout() ? layout()->minimumSize().width() : 0);
    const int width = room < narrowest ? sheetWidth : std::min(room, sheetWidth);
    if (width != this->width()) setFixedSize(width, sheetHeight);
}

} // namespace kadro
