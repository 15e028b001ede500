#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFOverlayFade.h"

#include "Kadro2PanelUI/Style/AppMotion.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

namespace kadro {

MultiAAFOverlayFade::MultiAAFOverlayFade(QWidget& overlay, int rise)
    : overlay_(overlay), rise_(rise), effect_(new QGraphicsOpacityEffect(&overlay)) {
    overlay_.setGraphicsEffect(effect_);
    effect_->setOpacity(0);
    overlay_.hide();
    AppMotion::overlay().drive(animation_, &overlay_, [this](double p) { step(p); });
    QObject::connect(&animation_, &QVariantAnimation::finished, &overlay_, [this] {
        if (!shown_) overlay_.hide();
    });
}

void MultiAAFOverlayFade::setRestingGeometry(const QRect& rect) {
    resting_ = rect;
    step(level_);
}

void MultiAAFOverlayFade::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    animation_.stop();
    if (norvi::editor::ReduceMotion::isOn() || !overlay_.parentWidget() || !overlay_.parentWidget()->isVisible()) {
        level_ = shown ? 1 : 0;
        effect_->setOpacity(level_);
        overlay_.setGeometry(resting_);
        overlay_.setVisible(shown);
        return;
    }
    overlay_.show();
    overlay_.raise();
    const double from = level_;
    animation_.setStartValue(from);
    animation_.setEndValue(shown ? 1.0 : 0.0);
    animation_.start();
}

void MultiAAFOverlayFade::step(double progress) {
    level_ = progress;
    effect_->setOpacity(progress);
    const bool rises = rise_ != 0 && !norvi::editor::ReduceMotion::isOn();
    overlay_.setGeometry(resting_.translated(0, rises ? int((1 - progress) * rise_) : 0));
}

} // namespace kadro
