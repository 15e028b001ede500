/*
 * Provides the panel's shared motions, each a duration paired with an easing curve, and puts them
 * on Qt animations. The structural motion follows a computed spring, the others a cubic ease-out.
 * Each is built on first use and then handed out by reference.
 */
#include "Kadro2PanelUI/Shell/AppMotion.h"

#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace kadro {
namespace {

// Period in seconds of the undamped oscillation. The damping below must stay under 1, or the
// damped frequency becomes zero or undefined and the division by it fails.
constexpr double springResponse = 0.32;
constexpr double springDamping = 0.9;
// Long enough for the spring to come within 0.05 % of its end.
constexpr double springSeconds = 0.45;

// The position of an underdamped spring released at 0 towards 1, `progress` of `springSeconds` in.
qreal structuralSpring(qreal progress) {
    // The formula only approaches 1, so the end is returned exactly. Halfway, t is 0.225 s and the
    // result about 0.97.
    if (progress >= 1) return 1;
    const double omega = 2 * std::numbers::pi / springResponse;
    const double decay = springDamping * omega;
    const double damped = omega * std::sqrt(1 - springDamping * springDamping);
    const double t = progress * springSeconds;
    return 1 - std::exp(-decay * t) * (std::cos(damped * t) + decay / damped * std::sin(damped * t));
}

Motion easeOut(int milliseconds) { return {milliseconds, QEasingCurve(QEasingCurve::OutCubic)}; }

} // namespace

void Motion::apply(QVariantAnimation& animation) const {
    animation.setDuration(milliseconds);
    animation.setEasingCurve(easing);
}

void Motion::drive(QVariantAnimation& animation, QObject* receiver, std::function<void(double)> step) const {
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    apply(animation);
    // The receiver is the connection's context: once it is destroyed, step is no longer called.
    QObject::connect(&animation, &QVariantAnimation::valueChanged, receiver,
                     [step = std::move(step)](const QVariant& value) { step(value.toDouble()); });
}

const Motion& AppMotion::structural() {
    static const Motion motion = [] {
        QEasingCurve curve;
        curve.setCustomType(structuralSpring);
        // Gives 450 ms, the same span the spring function scales progress by.
        return Motion{int(springSeconds * 1000), curve};
    }();
    return motion;
}

const Motion& AppMotion::microFeedback() {
    static const Motion motion = easeOut(120);
    return motion;
}

const Motion& AppMotion::progress() {
    static const Motion motion = easeOut(400);
    return motion;
}

const Motion& AppMotion::overlay() {
    static const Motion motion = easeOut(200);
    return motion;
}

} // namespace kadro
