/*
 * Builds each standard motion once, on first use, and hands out a reference to that shared value.
 * Views pass their own animation to apply for the timing alone, or to drive, which also sets a 0
 * to 1 range and reports every step.
 */
#include "Kadro2PanelUI/Style/AppMotion.h"

#include "NorviEditorEngine/Views/Motion/EditorSpring.h"

#include <QVariantAnimation>

namespace kadro {
namespace {

constexpr norvi::editor::EditorSpring structuralSpringShape{0.32, 0.9};
// Long enough for the spring to come within 0.05 % of its end.
constexpr double springSeconds = 0.45;

// The spring, `progress` of `springSeconds` in.
qreal structuralSpring(qreal progress) {
    // Returning exactly 1 at the end closes the small gap the spring still has there. Halfway,
    // progress 0.5 reads the spring at 0.225 s.
    return progress >= 1 ? 1 : structuralSpringShape.position(progress * springSeconds);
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
    // The receiver is the connection's context, which is what drops the step with it. Each call
    // adds another connection, so driving one animation twice runs both steps.
    QObject::connect(&animation, &QVariantAnimation::valueChanged, receiver,
                     [step = std::move(step)](const QVariant& value) { step(value.toDouble()); });
}

const Motion& AppMotion::structural() {
    static const Motion motion = [] {
        QEasingCurve curve;
        curve.setCustomType(structuralSpring);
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
