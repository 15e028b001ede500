#include "NorviEditorEngine/Views/ControlBar/Bar/BarButton.h"

#include "NorviEditorEngine/Views/Ink/LinkCursor.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>

namespace norvi::editor {

BarButton::BarButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    hoverFade_.setDuration(int(BarControlStyle::hoverFadeSeconds * 1000));
    hoverFade_.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&hoverFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        hoverAmount_ = value.toDouble();
        update();
    });
}

QSize BarButton::sizeHint() const {
    return {int(BarControlStyle::labelWidth), int(BarControlStyle::labelHeight)};
}

void BarButton::apply(const BarControl& control) {
    if (control == control_ && !control_.symbol.empty()) return;
    control_ = control;
    setEnabled(!control.disabled);
    setToolTip(QString::fromStdString(control.help));
    setAccessibleName(QString::fromStdString(control.accessibilityLabel.empty() ? control.help
                                                                                 : control.accessibilityLabel));
    if (control.showsLinkCursor())
        linkCursor(*this);
    else
        unsetCursor();
    update();
}

BarControlStyle::Surface BarButton::surface() const {
    return {control_.isOn, control_.secondary, isDown(), isEnabled(), hovering_};
}

void BarButton::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    hoverFade_.stop();
    const double target = hovering ? 1 : 0;
    if (ReduceMotion::isOn()) {
        hoverAmount_ = target;
        update();
        return;
    }
    hoverFade_.setStartValue(hoverAmount_);
    hoverFade_.setEndValue(target);
    hoverFade_.start();
}

void BarButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovering(isEnabled());
}

void BarButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void BarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BarControlStyle::paint(painter, QRectF(rect()), QString::fromStdString(control_.symbol), surface(), palette(),
                           hoverAmount_);
}

} // namespace norvi::editor
