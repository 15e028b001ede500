/*
 * Drives a widget's entrance from one animation whose value is the elapsed time in seconds. step()
 * turns that time into a level along the spring and hands level and offset to a graphics effect.
 * The widget owns both the effect and the animation, so each is held by a QPointer that turns null
 * when it goes.
 */
#include "Kadro2PanelUI/Components/Support/EntranceRise.h"

#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kadro {

// Draws the widget moved down by an offset and faded.
class RiseFadeEffect final : public QGraphicsEffect {
public:
    explicit RiseFadeEffect(QObject* parent) : QGraphicsEffect(parent) {}
    void set(double opacity, double offset) {
        opacity_ = opacity;
        offset_ = offset;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        QPoint origin;
        const QPixmap picture =
            sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::PadToEffectiveBoundingRect);
        painter->save();
        // Multiplied, so an opacity already set on the painter still counts.
        painter->setOpacity(painter->opacity() * opacity_);
        painter->drawPixmap(QPointF(origin) + QPointF(0, offset_), picture);
        painter->restore();
    }

private:
    double opacity_ = 0, offset_ = 0;
};

EntranceRise::EntranceRise(QWidget& widget, norvi::editor::EditorSpring spring, double delaySeconds,
                           double rise)
    : widget_(widget), spring_(spring), delay_(delaySeconds), rise_(rise), settle_(spring.settlingTime()) {
    animation_ = new QVariantAnimation(&widget);
    animation_->setStartValue(0.0);
    animation_->setEndValue(delay_ + settle_);
    // The value runs linearly to the same time the animation lasts, so it reads as seconds: a
    // delay of 0.1 and a settling time of 0.5 give 0 to 0.6 over 600 ms.
    animation_->setDuration(int(std::lround((delay_ + settle_) * 1000)));
    QObject::connect(animation_, &QVariantAnimation::valueChanged, &widget,
                     [this](const QVariant& value) { step(value.toDouble()); });
}

EntranceRise::~EntranceRise() {
    // The animation's handler captures `this`, so it must go before this object does. If the
    // widget went first, the pointer is null and the delete does nothing.
    delete animation_.data();
}

double EntranceRise::offset() const {
    return norvi::editor::ReduceMotion::isOn() ? 0 : rise_ * (1 - level_);
}

void EntranceRise::start() {
    animation_->stop();
    // A restart in mid-entrance reuses the effect still in place.
    if (!effect_) {
        effect_ = new RiseFadeEffect(&widget_);
        widget_.setGraphicsEffect(effect_);
    }
    // Puts the widget in its start state at once, without waiting for the first tick.
    step(0);
    animation_->start();
}

void EntranceRise::step(double seconds) {
    const double since = seconds - delay_;
    level_ = since <= 0 ? 0 : since >= settle_ ? 1 : std::clamp(spring_.position(since), 0.0, 1.0);
    if (!effect_) return;
    // A spring that passes 1 early is clamped to 1 before it has settled, so the full time must
    // have run as well.
    if (level_ >= 1 && seconds >= delay_ + settle_) {
        // This deletes the effect and clears `effect_`; the next start() makes a new one.
        widget_.setGraphicsEffect(nullptr);
        return;
    }
    effect_->set(level_, offset());
}

} // namespace kadro
