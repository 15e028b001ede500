#pragma once
// Shows and hides a widget with a fade on one of the panel's motions, or at once; hidden once faded out.
// With a start scale below 1 the widget also grows from that scale, anchored at its top edge, as it
// fades in (and shrinks to it as it fades out).
#include "Kadro2PanelUI/Style/AppMotion.h"

#include <QVariantAnimation>

class QGraphicsEffect;
class QWidget;

namespace kadro {

class ScaleFadeEffect;

class FadeVisibility {
public:
    FadeVisibility(QWidget& widget, const Motion& motion, double startScale = 1);

    // Nothing when it already shows (or goes) that way.
    void setShown(bool shown, bool animated);
    bool isShown() const { return shown_; }
    double level() const { return level_; }
    // The scale the widget is drawn at now.
    double scale() const;
    QVariantAnimation& animation() { return animation_; }

private:
    void apply();

    QWidget& widget_;
    ScaleFadeEffect* scaled_ = nullptr; // when it scales as it fades; set while effect_ is made
    QGraphicsEffect* effect_;
    QVariantAnimation animation_;
    bool shown_;
    double from_ = 0, level_;
};

} // namespace kadro
