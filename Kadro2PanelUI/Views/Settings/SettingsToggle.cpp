/*
 * Draws a switch and turns clicks into requests. A click hands `onChange_` the opposite of the
 * current state and leaves `isOn_` alone; the knob moves when the owner calls `setOn`.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsToggle.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QPainter>

namespace kadro {

SettingsToggle::SettingsToggle(bool isOn, std::function<void(bool)> onChange, QWidget* parent)
    : QAbstractButton(parent), isOn_(isOn), onChange_(std::move(onChange)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onChange_) onChange_(!isOn_);
    });
}

// Does not call `onChange_`, so the owner can call this from that callback without starting a
// loop.
void SettingsToggle::setOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    update();
}

void SettingsToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : 0.45);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isOn_ ? PanelColors::accent() : PanelColors::white(0.18));
    painter.drawRoundedRect(track, radius, radius);
    // At 32 by 18 the track is 31 by 17 and the knob 13 across; the knob's left edge sits at 2.5
    // when off and 16.5 when on.
    const double knob = track.height() - 4;
    const double x = isOn_ ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(PanelColors::white(1));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace kadro
