#pragma once
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCard.h"

#include <QWidget>

namespace kadro {

class KadroDialogCardView;

// A dialog card over the whole of its window, modal to that window: the page below is dimmed and takes
// no clicks, and while the overlay is up every key pressed in the window is the card's (Return,
// Escape, Tab between the buttons; the rest is dropped). Other windows are untouched.
class KadroDialogOverlay final : public QWidget {
public:
    KadroDialogOverlay(QWidget& window, KadroDialogCard& card);
    ~KadroDialogOverlay() override;

    KadroDialogCardView& cardView() const { return *cardView_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool takesKey(QObject* watched, QEvent* event);
    void fit();
    void focusNextButton(int step);

    KadroDialogCard& card_;
    KadroDialogCardView* cardView_;
};

} // namespace kadro
