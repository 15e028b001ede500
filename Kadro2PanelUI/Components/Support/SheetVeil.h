#pragma once
// A sheet's modality without the window system's: while the sheet shows, a veil over the surface below
// it (PanelSurface of the sheet's parent) takes every click and key there, and a click on it brings the
// sheet forward. Window modality would block the whole host window, its close button too. A child of
// the sheet; install it once, before the sheet first shows.
#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

namespace kadro {

class SheetVeil final : public QObject {
public:
    static SheetVeil* install(QDialog& sheet);

    // The veil while the sheet shows.
    QWidget* veil() const { return veil_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SheetVeil(QDialog& sheet);
    void cover();
    void uncover();

    QDialog& sheet_;
    QPointer<QWidget> veil_;
};

} // namespace kadro
