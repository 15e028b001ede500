#include "Kadro2PanelUI/Components/Support/FadeVisibility.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace kadro {

FadeVisibility::FadeVisibility(QWidget& widget, const Motion& motion)
    : widget_(widget), effect_(new QGraphicsOpacityEffect(&widget)), shown_(!widget.isHidden()),
      level_(shown_ ? 1 : 0) {
    effect_->setOpacity(level_);
    widget.setGraphicsEffect(effect_);
    motion.drive(animation_, &widget, [this](double t) {
        level_ = from_ + ((shown_ ? 1.0 : 0.0) - from_) * t;
        effect_->setOpacity(level_);
    });
    QObject::connect(&animation_, &QVariantAnimation::finished, &widget, [this] {
        if (!shown_) widget_.hide();
    });
}

void FadeVisibility::setShown(bool shown, bool animated) {
    if (shown == shown_) return;
    shown_ = shown;
    animation_.stop();
    if (!animated) {
        level_ = shown ? 1 : 0;
        effect_->setOpacity(level_);
        widget_.setVisible(shown);
        return;
    }
    from_ = level_;
    widget_.show();
    animation_.start();
}

} // namespace kadro
