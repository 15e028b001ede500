/*
 * Keeps a level from 0 to 1 that an effect turns into opacity, and scale if asked for. `shown_` is
 * the target and changes at once, while `level_` follows it over the animation. The widget is
 * really hidden only when a fade out has finished.
 */
#include "Kadro2PanelUI/Components/Support/FadeVisibility.h"

#include "Kadro2PanelUI/Components/Support/ScaleFadeEffect.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace kadro {

namespace {

QGraphicsEffect* fadeEffect(QWidget& widget, double startScale, ScaleFadeEffect*& scaled) {
    // A start scale of 1 or more leaves nothing to grow, so a plain opacity effect does and
    // `scaled` stays null.
    if (startScale >= 1) return new QGraphicsOpacityEffect(&widget);
    scaled = new ScaleFadeEffect(startScale, &widget, ScaleFadeEffect::Anchor::top);
    return scaled;
}

} // namespace

FadeVisibility::FadeVisibility(QWidget& widget, const Motion& motion, double startScale)
    : widget_(widget), effect_(fadeEffect(widget, startScale, scaled_)), shown_(!widget.isHidden()),
      level_(shown_ ? 1 : 0) {
    apply();
    widget.setGraphicsEffect(effect_);
    motion.drive(animation_, &widget, [this](double t) {
        // Runs from where the last change began to the target: hiding from level 0.4 gives 0.2 at
        // t = 0.5.
        level_ = from_ + ((shown_ ? 1.0 : 0.0) - from_) * t;
        apply();
    });
    QObject::connect(&animation_, &QVariantAnimation::finished, &widget, [this] {
        // Both directions end here, so the target decides whether to hide.
        if (!shown_) widget_.hide();
    });
}

void FadeVisibility::setShown(bool shown, bool animated) {
    if (shown == shown_) return;
    shown_ = shown;
    animation_.stop();
    if (!animated) {
        level_ = shown ? 1 : 0;
        apply();
        widget_.setVisible(shown);
        return;
    }
    // Starting from the current level lets a fade be reversed midway without a jump.
    from_ = level_;
    // A hidden widget must be visible before its fade in can be seen.
    widget_.show();
    animation_.start();
}

double FadeVisibility::scale() const {
    return scaled_ ? scaled_->scale() : 1.0;
}

// Fully in, the widget draws plainly: an effect left on it draws nothing inside a scroll area's
// content that lies in another scroll area.
void FadeVisibility::apply() {
    // Without `scaled_` the effect is the opacity one made by fadeEffect(), which is what makes
    // the cast below valid.
    if (scaled_)
        scaled_->setProgress(level_);
    else
        static_cast<QGraphicsOpacityEffect*>(effect_)->setOpacity(level_);
    effect_->setEnabled(level_ < 1);
}

} // namespace kadro
