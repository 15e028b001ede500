#pragma once
#include <QEasingCurve>

#include <functional>

class QObject;
class QVariantAnimation;

namespace kadro {

// One of the panel's standard animations: a duration and a curve.
struct Motion {
    int milliseconds = 0;
    QEasingCurve easing;

    // Gives `animation` this duration and curve.
    void apply(QVariantAnimation& animation) const;
    // Makes `animation` run its progress from 0 to 1 on this motion, handing each value to `step`
    // (a call of `receiver`'s, dropped once the receiver is gone).
    void drive(QVariantAnimation& animation, QObject* receiver, std::function<void(double)> step) const;
};

// The panel's four animations; views take these rather than durations of their own.
class AppMotion {
public:
    // A spring of response 0.32 s and damping fraction 0.9 (screen changes, switches, lists).
    static const Motion& structural();
    // Ease-out over 0.12 s (hover and press feedback).
    static const Motion& microFeedback();
    // Ease-out over 0.4 s (progress).
    static const Motion& progress();
    // Ease-out over 0.2 s (overlays).
    static const Motion& overlay();
};

} // namespace kadro
