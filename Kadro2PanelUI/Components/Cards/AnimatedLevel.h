#pragma once
// A number between 0 and 1 that moves to its target along one of the panel's motions and redraws its
// widget at each step; it jumps when the move is not animated.
#include "Kadro2PanelUI/Style/AppMotion.h"

#include <QVariantAnimation>
#include <QWidget>

namespace kadro {

class AnimatedLevel {
public:
    AnimatedLevel(const Motion& motion, QWidget& owner, double start = 0);

    void moveTo(double target, bool animated = true);
    double value() const { return value_; }
    double target() const { return target_; }

private:
    QWidget& owner_;
    QVariantAnimation animation_;
    double from_ = 0, value_ = 0, target_ = 0;
};

} // namespace kadro
