#include "Kadro2PanelUI/Components/Support/SheetVeil.h"

#include "Kadro2PanelUI/Components/Support/PanelSurface.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kadro {

namespace {

// Takes the clicks and keys of the surface it covers and hands the sheet the focus back.
class Veil final : public QWidget {
public:
    Veil(QWidget& surface, QDialog& sheet) : QWidget(&surface), sheet_(&sheet) {
        setObjectName("kadro.sheetVeil");
        setAttribute(Qt::WA_NoMousePropagation);
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(surface.rect());
        surface.installEventFilter(this);
        show();
        raise();
        setFocus();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        if (watched == parentWidget() && event->type() == QEvent::ChildAdded) raise();
        return false;
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        bringSheetForward();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override {
        event->accept();
        bringSheetForward();
    }
    bool focusNextPrevChild(bool) override { return false; }

private:
    void bringSheetForward() {
        if (!sheet_) return;
        sheet_->raise();
        sheet_->activateWindow();
    }

    QPointer<QDialog> sheet_;
};

} // namespace

SheetVeil* SheetVeil::install(QDialog& sheet) {
    return new SheetVeil(sheet);
}

SheetVeil::SheetVeil(QDialog& sheet) : QObject(&sheet), sheet_(sheet) {
    sheet.setWindowModality(Qt::NonModal);
    sheet.installEventFilter(this);
}

bool SheetVeil::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &sheet_) return false;
    // QDialog::open() makes the sheet window-modal just before it shows: undone before the window maps.
    if (event->type() == QEvent::Show) {
        if (sheet_.windowModality() != Qt::NonModal) sheet_.setWindowModality(Qt::NonModal);
        cover();
    }
    if (event->type() == QEvent::Hide) uncover();
    return false;
}

void SheetVeil::cover() {
    QWidget* parent = sheet_.parentWidget();
    if (!parent || veil_) return;
    veil_ = new Veil(PanelSurface::of(*parent), sheet_);
}

// Hidden now, deleted later: the sheet may hide while Qt walks the surface's children (its window closing).
void SheetVeil::uncover() {
    if (QWidget* veil = veil_.data()) {
        veil->hide();
        veil->deleteLater();
    }
    veil_ = nullptr;
}

} // namespace kadro
