#pragma once
// Shows and hides a widget with a fade on one of the panel's motions, or at once; hidden once faded out.
#include "Kadro2PanelUI/Shell/AppMotion.h"

#include <QVariantAnimation>

class QGraphicsOpacityEffect;
class QWidget;

namespace kadro {

class FadeVisibility {
public:
    FadeVisibility(QWidget& widget, const Motion& motion);

    // Nothing when it already shows (or goes) that way.
    void setShown(bool shown, bool animated);
    bool isShown() const { return shown_; }
    double level() const { return level_; }
    QVariantAnimation& animation() { return animation_; }

private:
    QWidget& widget_;
    QGraphicsOpacityEffect* effect_;
    QVariantAnimation animation_;
    bool shown_;
    double from_ = 0, level_;
};

} // namespace kadro
