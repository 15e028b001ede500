/*
 * Blends a value in a straight line from where it stood to its target as the animation reports
 * progress, and asks the owner to repaint.
 */
#include "Kadro2PanelUI/Components/Cards/AnimatedLevel.h"

namespace kadro {

AnimatedLevel::AnimatedLevel(const Motion& motion, QWidget& owner, double start)
    : owner_(owner), from_(start), value_(start), target_(start) {
    motion.drive(animation_, &owner, [this](double progress) {
        value_ = from_ + (target_ - from_) * progress;
        owner_.update();
    });
}

void AnimatedLevel::moveTo(double target, bool animated) {
    // Cards call this on every paint; without this return each repaint would restart the motion.
    if (target == target_) return;
    animation_.stop();
    from_ = value_;
    target_ = target;
    if (!animated) {
        value_ = target;
        owner_.update();
        return;
    }
    animation_.start();
}

} // namespace kadro
