#pragma once
// Holds the close of the window the panel is in while PanelWindowClose asks, and shows its question
// over the workflow sheet while that is open, else over the panel; closing answers close the window
// in the next turn.
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/Views/Root/PanelWindowClose.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace kadro {

class KadroDialogModifier;

class PanelCloseGuard final : public QObject {
public:
    PanelCloseGuard(PanelContentModel& model, QWidget& panel, QWidget& sheet);
    ~PanelCloseGuard() override;

    // Watches the panel's window as it is now (called whenever the panel shows).
    void watchWindow();
    const PanelWindowClose& close() const { return close_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ask();
    void answer(PanelWindowClose::Answer answer);

    PanelWindowClose close_;
    QWidget& panel_;
    QWidget& sheet_;
    QPointer<QWidget> window_;
    PresentationFlag flag_;
    QPointer<KadroDialogModifier> dialog_;
    QPointer<KadroDialogModifier> answered_; // its own handler answered: it goes in the next turn
};

} // namespace kadro
