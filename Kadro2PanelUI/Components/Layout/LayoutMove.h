#pragma once
// Moves widgets from where they were drawn to where their layouts put them next, along one of the
// panel's motions; each widget's layout takes it over again once its move ends.
#include "Kadro2PanelUI/Style/AppMotion.h"

#include <QRect>

#include <vector>

class QWidget;

namespace kadro {

class LayoutMove {
public:
    struct Place {
        QWidget* widget;
        QRect inFrame;
    };

    // Remembers where `widgets` are now, as seen from `frame`, an ancestor of theirs that keeps still.
    LayoutMove(QWidget& frame, std::vector<QWidget*> widgets);
    // Moves widgets from the given places in `frame` (where widgets they stand for were drawn).
    LayoutMove(QWidget& frame, std::vector<Place> places) : frame_(frame), places_(std::move(places)) {}

    // Lays the widgets out anew and moves each from its remembered place to its new one.
    void run(const Motion& motion) const;

    // Lays `widget` out and moves it up into its place from its own height below.
    static void enterFromBottom(QWidget& widget, const Motion& motion);

private:
    QWidget& frame_;
    std::vector<Place> places_;
};

} // namespace kadro
