#pragma once
// A widget's fade that lives with it: made on first use as a child object of the widget, on one of the
// panel's motions, and gone with the widget.
#include "Kadro2PanelUI/Components/Support/FadeVisibility.h"

#include <QObject>

namespace kadro {

class OwnedFade final : public QObject {
public:
    // The widget's fade, made on `motion` (growing from `startScale`) when it has none yet.
    static FadeVisibility& of(QWidget& widget, const Motion& motion, double startScale = 1);
    // The widget's fade, or none.
    static FadeVisibility* find(const QWidget& widget);
    // Fades a widget just made in from nothing.
    static void fadeIn(QWidget& widget, const Motion& motion, double startScale = 1);
    // Fades a shown widget out and deletes it once faded; at once when not animated.
    static void fadeOutAndDelete(QWidget& widget, const Motion& motion, bool animated = true,
                                 double startScale = 1);

private:
    OwnedFade(QWidget& widget, const Motion& motion, double startScale);
    FadeVisibility fade_;
};

} // namespace kadro
