#pragma once
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

namespace kadro {

// Shows and hides an overlay of the arrangement screen on the overlay motion: a fade, with a rise from
// `rise` points below its place when given; at once under Reduce Motion.
class MultiAAFOverlayFade {
public:
    MultiAAFOverlayFade(QWidget& overlay, int rise = 0);

    // Starts showing or hiding; nothing when it already goes that way.
    void setShown(bool shown);
    bool isShown() const { return shown_; }
    // Where the overlay rests once shown, in its parent.
    void setRestingGeometry(const QRect& rect);
    QVariantAnimation& animation() { return animation_; }

private:
    void step(double progress);

    QWidget& overlay_;
    int rise_;
    QGraphicsOpacityEffect* effect_;
    QVariantAnimation animation_;
    QRect resting_;
    bool shown_ = false;
    double level_ = 0; // 0 hidden, 1 shown
};

} // namespace kadro
